#include "frameglass.h"

#include "VibrancyView.h"
#include "WindowExport.h"

bool enableWindowVibrancy(void *window) {
  return windowExport(window, [](NS::Window *w) {
    w->setOpaque(false);
    w->setBackgroundColor(NS::Color::clearColor());
    w->setTitlebarAppearsTransparent(true);
    w->setHasShadow(true);
    NS::View *content = w->contentView();
    if (!content)
      return false;
    NS::VisualEffectView *vibrancy = findVibrancyView(content);
    objc::Owned<NS::VisualEffectView> created;
    if (!vibrancy) {
      created = NS::makeView<NS::VisualEffectView>(NS::VisualEffectView::cls(), content->bounds());
      vibrancy = created.get();
      vibrancy->setIdentifier(NS::String::stringWithUTF8String(kVibrancyViewIdentifier));
      vibrancy->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    }
    vibrancy->setMaterial(NSVisualEffectMaterialMenu);
    vibrancy->setBlendingMode(NSVisualEffectBlendingModeBehindWindow);
    vibrancy->setState(NSVisualEffectStateActive);
    if (!vibrancy->superview()) {
      NS::Array *subviews = content->subviews();
      if (subviews->count() == 0)
        content->addSubview(vibrancy);
      else
        content->addSubview(vibrancy, NSWindowBelow, subviewAt(subviews, 0));
    }
    w->invalidateShadow();
    return true;
  });
}
