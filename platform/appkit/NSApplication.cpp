#include "appkit/NSApplication.h"

#include "ProcessState.h"
#include "appkit/NSAppearance.h"
#include "appkit/NSWindow.h"
#include "appkit/WindowRoles.h"
#include "foundation/NSRunLoop.h"
#include "objc/Methods.h"

#include <algorithm>

extern "C" {
extern id NSApp;
id NSApp = nullptr;
}

namespace platform {
const NSNotificationName NSApplicationWillBecomeActiveNotification =
    "NSApplicationWillBecomeActiveNotification";
const NSNotificationName NSApplicationDidBecomeActiveNotification =
    "NSApplicationDidBecomeActiveNotification";
const NSNotificationName NSApplicationWillResignActiveNotification =
    "NSApplicationWillResignActiveNotification";
const NSNotificationName NSApplicationDidResignActiveNotification =
    "NSApplicationDidResignActiveNotification";
const NSNotificationName NSApplicationWillFinishLaunchingNotification =
    "NSApplicationWillFinishLaunchingNotification";
const NSNotificationName NSApplicationDidFinishLaunchingNotification =
    "NSApplicationDidFinishLaunchingNotification";
const NSNotificationName NSApplicationWillUpdateNotification =
    "NSApplicationWillUpdateNotification";
const NSNotificationName NSApplicationDidUpdateNotification = "NSApplicationDidUpdateNotification";
} // namespace platform

std::shared_ptr<NSApplication> &platform::NSApp = platform::state().application;

void platform::forgetApplication() {
  state().application.reset();
  ::NSApp = nullptr;
}

std::shared_ptr<NSEvent> platform::nextTrackedMouseEvent() {
  return NSApp->nextEventMatchingMask(NSEventMaskLeftMouseDragged | NSEventMaskLeftMouseUp,
                                      NSDate::distantFuture(), NSEventTrackingRunLoopMode, true);
}

std::shared_ptr<NSApplication> NSApplication::sharedApplication() {
  auto &application = platform::state().application;
  if (!application) {
    application = alloc<NSApplication>();
    ::NSApp = application->objcObject();
  }
  return application;
}

void NSApplication::finishLaunching() {
  if (launched_)
    return;
  launched_ = true;
  auto keep = self<NSApplication>();
  auto center = NSNotificationCenter::defaultCenter();
  center->postNotificationName(platform::NSApplicationWillFinishLaunchingNotification, keep);
  center->postNotificationName(platform::NSApplicationDidFinishLaunchingNotification, keep);
}

void NSApplication::updateWindows() {
  auto keep = self<NSApplication>();
  auto center = NSNotificationCenter::defaultCenter();
  // The platform sends each visible window update between the two; the
  // stand-in's windows are drawn when the screen is composited and have
  // nothing to bring up to date.
  center->postNotificationName(platform::NSApplicationWillUpdateNotification, keep);
  center->postNotificationName(platform::NSApplicationDidUpdateNotification, keep);
}

void NSApplication::run() {
  auto keep = self<NSApplication>();
  finishLaunching();
  running_ = true;
  stopRequested_ = false;
  while (!stopRequested_)
    if (auto event = nextEventMatchingMask(NSEventMaskAny, NSDate::distantFuture(),
                                           platform::NSDefaultRunLoopMode, true))
      sendEvent(event);
  running_ = false;
}

void NSApplication::stop(const NSObjectRef &) {
  stopRequested_ = true;
  NSRunLoop::mainRunLoop()->stop();
}

std::vector<std::shared_ptr<NSWindow>> NSApplication::windows() const {
  return platform::state().windows.live();
}

std::shared_ptr<NSWindow> NSApplication::keyWindow() const { return platform::keyWindow(); }

std::shared_ptr<NSWindow> NSApplication::mainWindow() const { return platform::mainWindow(); }

bool NSApplication::isActive() const { return platform::isApplicationActive(); }

void NSApplication::activate() {
  if (isActive())
    return;
  auto keep = self<NSApplication>();
  auto center = NSNotificationCenter::defaultCenter();
  center->postNotificationName(platform::NSApplicationWillBecomeActiveNotification, keep);
  platform::setApplicationActive(true);
  center->postNotificationName(platform::NSApplicationDidBecomeActiveNotification, keep);
}

void NSApplication::activateIgnoringOtherApps(bool) { activate(); }

void NSApplication::deactivate() {
  if (!isActive())
    return;
  auto keep = self<NSApplication>();
  auto center = NSNotificationCenter::defaultCenter();
  center->postNotificationName(platform::NSApplicationWillResignActiveNotification, keep);
  platform::setApplicationActive(false);
  center->postNotificationName(platform::NSApplicationDidResignActiveNotification, keep);
}

std::shared_ptr<NSWindow> NSApplication::windowWithWindowNumber(NSInteger windowNumber) const {
  if (windowNumber <= 0)
    return nullptr;
  for (auto &window : platform::state().windows.live())
    if (window->windowNumber() == windowNumber)
      return window;
  return nullptr;
}

void NSApplication::postEvent(const std::shared_ptr<NSEvent> &event, bool atStart) {
  if (!event)
    return;
  if (atStart)
    events_.push_front(event);
  else
    events_.push_back(event);
}

std::shared_ptr<NSEvent> NSApplication::nextEventMatchingMask(NSEventMask mask, NSDate expiration,
                                                              const NSRunLoopMode &mode,
                                                              bool dequeue) {
  auto keep = self<NSApplication>();
  auto &clock = platform::state().clock;
  auto loop = NSRunLoop::mainRunLoop();
  for (;;) {
    auto match = std::find_if(events_.begin(), events_.end(), [&](auto &event) {
      return mask & NSEventMaskFromType(event->type());
    });
    double now = clock.now();
    if (match != events_.end() && (!clock.isManual() || (*match)->timestamp() <= now)) {
      auto event = *match;
      if (dequeue) {
        events_.erase(match);
        currentEvent_ = event;
      }
      return event;
    }
    if (now >= expiration.seconds)
      return nullptr;
    NSDate limit = expiration;
    if (match != events_.end())
      limit = std::min(limit, NSDate{(*match)->timestamp()});
    if (!loop->runModeBeforeDate(mode, limit))
      return nullptr;
  }
}

void NSApplication::sendEvent(const std::shared_ptr<NSEvent> &event) {
  if (!event)
    return;
  if (auto window = event->window())
    window->sendEvent(event);
}

void NSApplication::setAppearance(const std::shared_ptr<NSAppearance> &appearance) {
  appearance_ = appearance;
}

std::shared_ptr<NSAppearance> NSApplication::effectiveAppearance() const {
  return appearance_ ? appearance_ : platform::systemAppearance();
}

NS_IMPLEMENT_CLASS(NSApplication, NSResponder) {
  using namespace platform;
  classMethod<&NSApplication::sharedApplication>(cls, "sharedApplication");
  method<&NSApplication::finishLaunching>(cls, "finishLaunching");
  method<&NSApplication::run>(cls, "run");
  method<&NSApplication::updateWindows>(cls, "updateWindows");
  method<&NSApplication::nextEventMatchingMask>(cls,
                                                "nextEventMatchingMask:untilDate:inMode:dequeue:");
  method<&NSApplication::currentEvent>(cls, "currentEvent");
  method<&NSApplication::stop>(cls, "stop:");
  method<&NSApplication::isRunning>(cls, "isRunning");
  method<&NSApplication::windows>(cls, "windows");
  method<&NSApplication::keyWindow>(cls, "keyWindow");
  method<&NSApplication::mainWindow>(cls, "mainWindow");
  method<&NSApplication::isActive>(cls, "isActive");
  method<&NSApplication::activate>(cls, "activate");
  method<&NSApplication::activateIgnoringOtherApps>(cls, "activateIgnoringOtherApps:");
  method<&NSApplication::deactivate>(cls, "deactivate");
  method<&NSApplication::windowWithWindowNumber>(cls, "windowWithWindowNumber:");
  method<&NSApplication::postEvent>(cls, "postEvent:atStart:");
  method<&NSApplication::sendEvent>(cls, "sendEvent:");
  method<&NSApplication::appearance>(cls, "appearance");
  method<&NSApplication::setAppearance>(cls, "setAppearance:");
  method<&NSApplication::effectiveAppearance>(cls, "effectiveAppearance");
}
