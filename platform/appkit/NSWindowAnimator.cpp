#include "appkit/NSWindowAnimator.h"

#include "appkit/Animations.h"
#include "appkit/NSAnimationContext.h"
#include "appkit/NSWindow.h"
#include "foundation/NSThread.h"

void NSWindowAnimator::setAlphaValue(CGFloat alpha) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow(animator) setAlphaValue:]");
  platform::Animations::shared().animateAlpha(*window_, alpha,
                                              *NSAnimationContext::currentContext());
}

NS_IMPLEMENT_CLASS(NSWindowAnimator, NSObject) {}
