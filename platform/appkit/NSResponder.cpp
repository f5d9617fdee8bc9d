#include "appkit/NSResponder.h"

#include "appkit/NSEvent.h"
#include "objc/Methods.h"

namespace {
// The next responder may be of a class made at run time: it hears the event
// as a message.
void passOn(const NSResponder &responder, const char *selector,
            const std::shared_ptr<NSEvent> &event) {
  if (auto next = responder.nextResponder())
    platform::sendMessage(*next, selector, event ? event->objcObject() : nullptr);
}
} // namespace

void NSResponder::mouseDown(const std::shared_ptr<NSEvent> &event) {
  passOn(*this, "mouseDown:", event);
}

void NSResponder::mouseDragged(const std::shared_ptr<NSEvent> &event) {
  passOn(*this, "mouseDragged:", event);
}

void NSResponder::mouseUp(const std::shared_ptr<NSEvent> &event) {
  passOn(*this, "mouseUp:", event);
}

// Applications, windows and views: AppKit's UI API, main thread only.
NS_IMPLEMENT_CLASS(NSResponder, NSObject) {
  using namespace platform;
  markMainThreadOnly(cls);
  method<&NSResponder::nextResponder>(cls, "nextResponder");
  method<&NSResponder::mouseDown>(cls, "mouseDown:");
  method<&NSResponder::mouseDragged>(cls, "mouseDragged:");
  method<&NSResponder::mouseUp>(cls, "mouseUp:");
}
