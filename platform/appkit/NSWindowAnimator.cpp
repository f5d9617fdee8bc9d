#include "appkit/NSWindowAnimator.h"

#include "appkit/Animations.h"
#include "appkit/NSAnimationContext.h"
#include "appkit/NSWindow.h"
#include "objc/Methods.h"

CGFloat NSWindowAnimator::alphaValue() const { return window_->alphaValue(); }

void NSWindowAnimator::setAlphaValue(CGFloat alpha) {
  platform::Animations::shared().animateAlpha(*window_, alpha,
                                              *NSAnimationContext::currentContext());
}

// It stands for its window, whose messages need the main thread.
NS_IMPLEMENT_CLASS(NSWindowAnimator, NSObject) {
  using namespace platform;
  markMainThreadOnly(cls);
  method<&NSWindowAnimator::alphaValue>(cls, "alphaValue");
  method<&NSWindowAnimator::setAlphaValue>(cls, "setAlphaValue:");
}
