#include "glow/QuorGlowParentWatch.h"

#include "ExportFailure.h"

namespace {

// The parent carries its watch under this key's address.
constexpr char kWatchKey = 0;

// And its glow under this selector, the same for every copy of the library.
const void *glowKey() { return sel_registerName("QuorGlowOfWindow"); }

struct QuorGlowParentWatchState {
  NS::MutableDictionary *_registry = nullptr;
  objc::Owned<NS::Number> _key;
  objc::Weak<NS::Object> _controller;
  objc::Owned<NS::Object> _closing;
  ~QuorGlowParentWatchState();
};

QuorGlowParentWatchState *state(id self) { return NS::stateOf<QuorGlowParentWatchState>(self); }

void retire(QuorGlowParentWatchState &fields) {
  if (NS::Object *controller = fields._controller.load())
    QuorGlowRetire(fields._registry, fields._key, controller);
}

void stopObserving(QuorGlowParentWatchState &fields) {
  if (fields._closing)
    NS::NotificationCenter::defaultCenter()->removeObserver(fields._closing);
  fields._closing = nullptr;
}

QuorGlowParentWatchState::~QuorGlowParentWatchState() {
  stopObserving(*this);
  retire(*this);
}

Class watchClass() {
  static const Class cls = NS::stateOwningClass<QuorGlowParentWatchState>("QuorGlowParentWatch");
  return cls;
}

} // namespace

NS::Object *QuorGlowOfWindow(NS::Window *window) {
  return objc::as<NS::Object>(objc_getAssociatedObject(window->object(), glowKey()));
}

void QuorGlowCarry(NS::Window *window, NS::Object *controller) {
  objc_setAssociatedObject(window->object(), glowKey(), controller ? controller->object() : nullptr,
                           OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}

void QuorGlowRetire(NS::MutableDictionary *registry, NS::Number *key, NS::Object *controller) {
  if (!controller || registry->objectForKey(key) != controller)
    return;
  auto kept = objc::Owned<NS::Object>::retain(controller);
  NS::Window *parent = objc::msg<NS::Window *, "parentWindow">(controller);
  if (parent && QuorGlowOfWindow(parent) == controller)
    QuorGlowCarry(parent, nullptr);
  objc::msg<void, "close">(controller);
  registry->removeObjectForKey(key);
  // The watch has nothing left to watch.
  if (parent)
    objc_setAssociatedObject(parent->object(), &kWatchKey, nullptr,
                             OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}

void QuorGlowWatchParent(NS::Window *parent, NS::MutableDictionary *registry, NS::Number *key,
                         NS::Object *controller) {
  auto *fields = new QuorGlowParentWatchState;
  auto watch = NS::makeStateOwner(watchClass(), fields);
  fields->_registry = registry;
  fields->_key = objc::Owned<NS::Number>::retain(key);
  fields->_controller = objc::Weak<NS::Object>(controller);
  objc::Weak<NS::Object> weakWatch(watch.get());
  auto closing = objc::makeBlock<void(NS::Notification *)>([weakWatch](NS::Notification *) {
    runCallback([&] {
      if (NS::Object *kept = weakWatch.load())
        retire(*state(kept->object()));
    });
  });
  fields->_closing =
      objc::Owned<NS::Object>::retain(NS::NotificationCenter::defaultCenter()->addObserverForName(
          NSWindowWillCloseNotification, parent, nullptr, closing));
  objc_setAssociatedObject(parent->object(), &kWatchKey, watch->object(),
                           OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}
