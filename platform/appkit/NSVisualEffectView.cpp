#include "appkit/NSVisualEffectView.h"

#include "objc/Methods.h"

void NSVisualEffectView::setMaterial(NSVisualEffectMaterial material) { material_ = material; }

void NSVisualEffectView::setBlendingMode(NSVisualEffectBlendingMode mode) { blendingMode_ = mode; }

void NSVisualEffectView::setState(NSVisualEffectState state) { state_ = state; }

NS_IMPLEMENT_CLASS(NSVisualEffectView, NSView) {
  using namespace platform;
  method<&NSVisualEffectView::material>(cls, "material");
  method<&NSVisualEffectView::setMaterial>(cls, "setMaterial:");
  method<&NSVisualEffectView::blendingMode>(cls, "blendingMode");
  method<&NSVisualEffectView::setBlendingMode>(cls, "setBlendingMode:");
  method<&NSVisualEffectView::state>(cls, "state");
  method<&NSVisualEffectView::setState>(cls, "setState:");
}
