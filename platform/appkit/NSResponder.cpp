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

void NSResponder::rightMouseDown(const std::shared_ptr<NSEvent> &event) {
  passOn(*this, "rightMouseDown:", event);
}

void NSResponder::rightMouseDragged(const std::shared_ptr<NSEvent> &event) {
  passOn(*this, "rightMouseDragged:", event);
}

void NSResponder::rightMouseUp(const std::shared_ptr<NSEvent> &event) {
  passOn(*this, "rightMouseUp:", event);
}

void NSResponder::otherMouseDown(const std::shared_ptr<NSEvent> &event) {
  passOn(*this, "otherMouseDown:", event);
}

void NSResponder::otherMouseDragged(const std::shared_ptr<NSEvent> &event) {
  passOn(*this, "otherMouseDragged:", event);
}

void NSResponder::otherMouseUp(const std::shared_ptr<NSEvent> &event) {
  passOn(*this, "otherMouseUp:", event);
}

void NSResponder::scrollWheel(const std::shared_ptr<NSEvent> &event) {
  passOn(*this, "scrollWheel:", event);
}

// Applications, windows and views: AppKit's UI API, main thread only.
NS_IMPLEMENT_CLASS(NSResponder, NSObject) {
  using namespace platform;
  markMainThreadOnly(cls);
  method<&NSResponder::nextResponder>(cls, "nextResponder");
  method<&NSResponder::mouseDown>(cls, "mouseDown:");
  method<&NSResponder::mouseDragged>(cls, "mouseDragged:");
  method<&NSResponder::mouseUp>(cls, "mouseUp:");
  method<&NSResponder::rightMouseDown>(cls, "rightMouseDown:");
  method<&NSResponder::rightMouseDragged>(cls, "rightMouseDragged:");
  method<&NSResponder::rightMouseUp>(cls, "rightMouseUp:");
  method<&NSResponder::otherMouseDown>(cls, "otherMouseDown:");
  method<&NSResponder::otherMouseDragged>(cls, "otherMouseDragged:");
  method<&NSResponder::otherMouseUp>(cls, "otherMouseUp:");
  method<&NSResponder::scrollWheel>(cls, "scrollWheel:");
}
