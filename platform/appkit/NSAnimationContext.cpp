#include "appkit/NSAnimationContext.h"

#include "appkit/Animations.h"
#include "foundation/NSThread.h"
#include "objc/Methods.h"
#include "quartzcore/CAMediaTimingFunction.h"

void NSAnimationContext::runAnimationGroup(const Changes &changes,
                                           CompletionHandler completionHandler) {
  NS_REQUIRES_MAIN_THREAD("+[NSAnimationContext runAnimationGroup:completionHandler:]");
  auto &animations = platform::Animations::shared();
  auto below = currentContext();
  auto context = alloc<NSAnimationContext>();
  context->duration_ = below->duration_;
  context->timingFunction_ = below->timingFunction_;
  context->allowsImplicitAnimation_ = below->allowsImplicitAnimation_;
  context->group_ = std::make_shared<platform::AnimationGroup>();
  context->group_->completion = std::move(completionHandler);
  animations.contexts.push_back(context);
  if (changes)
    changes(*context);
  animations.contexts.pop_back();
  animations.closeGroup(context->group_);
}

std::shared_ptr<NSAnimationContext> NSAnimationContext::currentContext() {
  auto &contexts = platform::Animations::shared().contexts;
  // Outside any group the thread's base context applies.
  if (contexts.empty())
    contexts.push_back(alloc<NSAnimationContext>());
  return contexts.back();
}

NS_IMPLEMENT_CLASS(NSAnimationContext, NSObject) {
  using namespace platform;
  classMethod<&NSAnimationContext::runAnimationGroup>(cls, "runAnimationGroup:completionHandler:");
  classMethod<&NSAnimationContext::currentContext>(cls, "currentContext");
  method<&NSAnimationContext::duration>(cls, "duration");
  method<&NSAnimationContext::setDuration>(cls, "setDuration:");
  method<&NSAnimationContext::timingFunction>(cls, "timingFunction");
  method<&NSAnimationContext::setTimingFunction>(cls, "setTimingFunction:");
  method<&NSAnimationContext::allowsImplicitAnimation>(cls, "allowsImplicitAnimation");
  method<&NSAnimationContext::setAllowsImplicitAnimation>(cls, "setAllowsImplicitAnimation:");
}
