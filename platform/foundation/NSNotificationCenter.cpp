#include "foundation/NSNotificationCenter.h"

#include "ProcessState.h"
#include "objc/Methods.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// The opaque object that stands for one registration.
class NSObserverToken : public NSObject {};
} // namespace

std::shared_ptr<NSNotification> NSNotification::notificationWithName(const NSNotificationName &name,
                                                                     const NSObjectRef &object) {
  return alloc<NSNotification>(name, object);
}

std::shared_ptr<NSNotificationCenter> NSNotificationCenter::defaultCenter() {
  auto &state = platform::state();
  std::lock_guard lock(state.notificationCenterMutex);
  if (!state.notificationCenter)
    state.notificationCenter = alloc<NSNotificationCenter>();
  return state.notificationCenter;
}

NSObjectRef NSNotificationCenter::addObserverForName(const NSNotificationName &name,
                                                     const NSObjectRef &object,
                                                     const NSObjectRef &queue, Block block) {
  if (queue) {
    std::fprintf(stderr, "NSNotificationCenter: observers run on the posting thread here; "
                         "pass a nil queue\n");
    std::abort();
  }
  auto token = alloc<NSObserverToken>();
  std::lock_guard lock(mutex_);
  registrations_.push_back(
      {token, name, !object, object, std::make_shared<Block>(std::move(block))});
  return token;
}

void NSNotificationCenter::removeObserver(const NSObjectRef &observer) {
  if (!observer)
    return;
  std::lock_guard lock(mutex_);
  std::erase_if(registrations_, [&](const Registration &r) { return r.token == observer; });
}

void NSNotificationCenter::postNotification(const std::shared_ptr<NSNotification> &notification) {
  if (!notification)
    return;
  const NSObject *sender = notification->object().get();
  std::vector<std::pair<NSObjectRef, std::shared_ptr<Block>>> matching;
  {
    std::lock_guard lock(mutex_);
    for (auto &r : registrations_)
      if ((r.name.empty() || r.name == notification->name()) &&
          (r.anyObject || (sender && r.object.lock().get() == sender)))
        matching.emplace_back(r.token, r.block);
  }
  for (auto &[token, block] : matching) {
    // An observer that an earlier block removed hears nothing more.
    bool stillRegistered;
    {
      std::lock_guard lock(mutex_);
      stillRegistered =
          std::any_of(registrations_.begin(), registrations_.end(),
                      [&, &token = token](const Registration &r) { return r.token == token; });
    }
    if (stillRegistered)
      (*block)(*notification);
  }
}

void NSNotificationCenter::postNotificationName(const NSNotificationName &name,
                                                const NSObjectRef &object) {
  postNotification(NSNotification::notificationWithName(name, object));
}

std::size_t NSNotificationCenter::observerCount() const {
  std::lock_guard lock(mutex_);
  return registrations_.size();
}

std::size_t platform::testing::notificationObserverCount() {
  return NSNotificationCenter::defaultCenter()->observerCount();
}

NS_IMPLEMENT_CLASS(NSNotification, NSObject) {
  using namespace platform;
  classMethod<&NSNotification::notificationWithName>(cls, "notificationWithName:object:");
  method<&NSNotification::name>(cls, "name");
  method<&NSNotification::object>(cls, "object");
}

NS_IMPLEMENT_CLASS(NSNotificationCenter, NSObject) {
  using namespace platform;
  classMethod<&NSNotificationCenter::defaultCenter>(cls, "defaultCenter");
  method<&NSNotificationCenter::addObserverForName>(cls,
                                                    "addObserverForName:object:queue:usingBlock:");
  method<&NSNotificationCenter::removeObserver>(cls, "removeObserver:");
  method<&NSNotificationCenter::postNotification>(cls, "postNotification:");
  method<&NSNotificationCenter::postNotificationName>(cls, "postNotificationName:object:");
}
