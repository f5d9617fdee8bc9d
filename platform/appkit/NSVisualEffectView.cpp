#include "appkit/NSVisualEffectView.h"

#include "foundation/NSThread.h"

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

NS_IMPLEMENT_CLASS(NSVisualEffectView, NSView) {}
