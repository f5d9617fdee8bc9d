#include "appkit/NSGlassEffectView.h"

#include "objc/Methods.h"

namespace {
// The new content view takes the old one's place and fills the container,
// following its size.
void embed(NSView &container, std::shared_ptr<NSView> &slot, const std::shared_ptr<NSView> &view) {
  if (slot == view)
    return;
  if (slot)
    slot->removeFromSuperview();
  slot = view;
  if (!view)
    return;
  view->setFrame(container.bounds());
  view->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  container.addSubview(view);
}
} // namespace

void NSGlassEffectView::setContentView(const std::shared_ptr<NSView> &view) {
  embed(*this, contentView_, view);
}

void NSGlassEffectContainerView::setContentView(const std::shared_ptr<NSView> &view) {
  embed(*this, contentView_, view);
}

NS_IMPLEMENT_CLASS(NSGlassEffectView, NSView) {
  using namespace platform;
  markIntroducedIn(cls, 26, 0);
  method<&NSGlassEffectView::contentView>(cls, "contentView");
  method<&NSGlassEffectView::setContentView>(cls, "setContentView:");
  method<&NSGlassEffectView::cornerRadius>(cls, "cornerRadius");
  method<&NSGlassEffectView::setCornerRadius>(cls, "setCornerRadius:");
  method<&NSGlassEffectView::tintColor>(cls, "tintColor");
  method<&NSGlassEffectView::setTintColor>(cls, "setTintColor:");
  method<&NSGlassEffectView::style>(cls, "style");
  method<&NSGlassEffectView::setStyle>(cls, "setStyle:");
}

NS_IMPLEMENT_CLASS(NSGlassEffectContainerView, NSView) {
  using namespace platform;
  markIntroducedIn(cls, 26, 0);
  method<&NSGlassEffectContainerView::contentView>(cls, "contentView");
  method<&NSGlassEffectContainerView::setContentView>(cls, "setContentView:");
  method<&NSGlassEffectContainerView::spacing>(cls, "spacing");
  method<&NSGlassEffectContainerView::setSpacing>(cls, "setSpacing:");
}
