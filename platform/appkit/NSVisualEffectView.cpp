#include "appkit/NSVisualEffectView.h"

#include "foundation/NSThread.h"
#include "objc/Methods.h"

void NSVisualEffectView::setMaterial(NSVisualEffectMaterial material) {
  NS_REQUIRES_MAIN_THREAD("-[NSVisualEffectView setMaterial:]");
  material_ = material;
}

void NSVisualEffectView::setBlendingMode(NSVisualEffectBlendingMode mode) {
  NS_REQUIRES_MAIN_THREAD("-[NSVisualEffectView setBlendingMode:]");
  blendingMode_ = mode;
}

void NSVisualEffectView::setState(NSVisualEffectState state) {
  NS_REQUIRES_MAIN_THREAD("-[NSVisualEffectView setState:]");
  state_ = state;
}

NS_IMPLEMENT_CLASS(NSVisualEffectView, NSView) {
  using namespace platform;
  method<&NSVisualEffectView::material>(cls, "material");
  method<&NSVisualEffectView::setMaterial>(cls, "setMaterial:");
  method<&NSVisualEffectView::blendingMode>(cls, "blendingMode");
  method<&NSVisualEffectView::setBlendingMode>(cls, "setBlendingMode:");
  method<&NSVisualEffectView::state>(cls, "state");
  method<&NSVisualEffectView::setState>(cls, "setState:");
}
