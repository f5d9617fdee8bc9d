#include "appkit/NSWindowAnimator.h"

#include "appkit/Animations.h"
#include "appkit/NSAnimationContext.h"
#include "appkit/NSWindow.h"
#include "foundation/NSThread.h"
#include "objc/Methods.h"

CGFloat NSWindowAnimator::alphaValue() const { return window_->alphaValue(); }

void NSWindowAnimator::setAlphaValue(CGFloat alpha) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow(animator) setAlphaValue:]");
  platform::Animations::shared().animateAlpha(*window_, alpha,
                                              *NSAnimationContext::currentContext());
}

NS_IMPLEMENT_CLASS(NSWindowAnimator, NSObject) {
  using namespace platform;
  method<&NSWindowAnimator::alphaValue>(cls, "alphaValue");
  method<&NSWindowAnimator::setAlphaValue>(cls, "setAlphaValue:");
}
