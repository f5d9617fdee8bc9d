#pragma once

#include "objc/NSObject.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class NSNotificationCenter;

using NSNotificationName = std::string;

namespace platform::testing {
// Block observers registered with the default centre and not yet removed.
std::size_t notificationObserverCount();
} // namespace platform::testing

class NSNotification : public NSObject {
  NS_CLASS(NSNotification, NSObject)

public:
  NSNotification(NSNotificationName name, NSObjectRef object)
      : name_(std::move(name)), object_(std::move(object)) {}

  static std::shared_ptr<NSNotification> notificationWithName(const NSNotificationName &name,
                                                              const NSObjectRef &object);

  const NSNotificationName &name() const { return name_; }
  const NSObjectRef &object() const { return object_; }

private:
  NSNotificationName name_;
  NSObjectRef object_;
};

// Delivers notifications synchronously, on the posting thread, to the block
// observers registered for their name and object. Registering, removing and
// posting may happen on any thread.
class NSNotificationCenter : public NSObject {
  NS_CLASS(NSNotificationCenter, NSObject)

public:
  using Block = std::function<void(NSNotification &)>;

  static std::shared_ptr<NSNotificationCenter> defaultCenter();

  // An empty name or a nil object matches every name or object. The object
  // is not retained. The block runs on the posting thread: the queue must be
  // nil, as nothing in this process needs an operation queue. The result is
  // the token removeObserver takes; the centre keeps the block until then.
  NSObjectRef addObserverForName(const NSNotificationName &name, const NSObjectRef &object,
                                 const NSObjectRef &queue, Block block);
  void removeObserver(const NSObjectRef &observer);

  void postNotification(const std::shared_ptr<NSNotification> &notification);
  void postNotificationName(const NSNotificationName &name, const NSObjectRef &object);

  std::size_t observerCount() const;

private:
  struct Registration {
    NSObjectRef token;
    NSNotificationName name;
    bool anyObject;
    std::weak_ptr<NSObject> object;
    std::shared_ptr<Block> block;
  };

  mutable std::mutex mutex_;
  std::vector<Registration> registrations_;
};
