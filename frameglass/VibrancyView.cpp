#include "VibrancyView.h"

#include "appkit/NSVisualEffectView.h"

std::shared_ptr<NSVisualEffectView> findVibrancyView(const NSView &view) {
  for (auto &subview : view.subviews())
    if (auto effectView = objc_cast<NSVisualEffectView>(subview);
        effectView && effectView->identifier() == kVibrancyViewIdentifier)
      return effectView;
  return nullptr;
}
