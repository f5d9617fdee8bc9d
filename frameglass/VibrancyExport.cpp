#include "frameglass.h"

#include "VibrancyView.h"
#include "WindowExport.h"
#include "appkit/NSColor.h"
#include "appkit/NSVisualEffectView.h"

bool enableWindowVibrancy(void *window) {
  return windowExport(window, [](NSWindow &w) {
    w.setOpaque(false);
    w.setBackgroundColor(NSColor::clearColor());
    w.setTitlebarAppearsTransparent(true);
    w.setHasShadow(true);
    auto content = w.contentView();
    if (!content)
      return false;
    auto vibrancy = findVibrancyView(*content);
    if (!vibrancy) {
      vibrancy = alloc<NSVisualEffectView>();
      vibrancy->initWithFrame(content->bounds());
      vibrancy->setIdentifier(kVibrancyViewIdentifier);
      vibrancy->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    }
    vibrancy->setMaterial(NSVisualEffectMaterialMenu);
    vibrancy->setBlendingMode(NSVisualEffectBlendingModeBehindWindow);
    vibrancy->setState(NSVisualEffectStateActive);
    if (!vibrancy->superview()) {
      if (content->subviews().empty()) {
        content->addSubview(vibrancy);
      } else {
        // A copy: inserting changes the array the reference would point into.
        auto backMost = content->subviews().front();
        content->addSubview(vibrancy, NSWindowBelow, backMost);
      }
    }
    w.invalidateShadow();
    return true;
  });
}
