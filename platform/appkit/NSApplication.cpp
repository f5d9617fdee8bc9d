#include "appkit/NSApplication.h"

#include "ProcessState.h"
#include "appkit/NSWindow.h"
#include "appkit/WindowRoles.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSThread.h"

#include <algorithm>

const NSNotificationName NSApplicationWillBecomeActiveNotification =
    "NSApplicationWillBecomeActiveNotification";
const NSNotificationName NSApplicationDidBecomeActiveNotification =
    "NSApplicationDidBecomeActiveNotification";
const NSNotificationName NSApplicationWillResignActiveNotification =
    "NSApplicationWillResignActiveNotification";
const NSNotificationName NSApplicationDidResignActiveNotification =
    "NSApplicationDidResignActiveNotification";

std::shared_ptr<NSApplication> &NSApp = platform::state().application;

std::shared_ptr<NSApplication> NSApplication::sharedApplication() {
  NS_REQUIRES_MAIN_THREAD("+[NSApplication sharedApplication]");
  if (!NSApp)
    NSApp = alloc<NSApplication>();
  return NSApp;
}

void NSApplication::run() {
  NS_REQUIRES_MAIN_THREAD("-[NSApplication run]");
  auto keep = self<NSApplication>();
  running_ = true;
  stopRequested_ = false;
  while (!stopRequested_)
    if (auto event = nextEventMatchingMask(NSEventMaskAny, NSDate::distantFuture(),
                                           NSDefaultRunLoopMode, true))
      sendEvent(event);
  running_ = false;
}

void NSApplication::stop(const id &) {
  NS_REQUIRES_MAIN_THREAD("-[NSApplication stop:]");
  stopRequested_ = true;
  NSRunLoop::mainRunLoop()->stop();
}

std::vector<std::shared_ptr<NSWindow>> NSApplication::windows() const {
  std::vector<std::shared_ptr<NSWindow>> live;
  for (auto &weak : platform::state().windows.all)
    if (auto window = weak.lock())
      live.push_back(window);
  return live;
}

std::shared_ptr<NSWindow> NSApplication::keyWindow() const { return platform::keyWindow(); }

std::shared_ptr<NSWindow> NSApplication::mainWindow() const { return platform::mainWindow(); }

bool NSApplication::isActive() const { return platform::isApplicationActive(); }

void NSApplication::activate() {
  NS_REQUIRES_MAIN_THREAD("-[NSApplication activate]");
  if (isActive())
    return;
  auto keep = self<NSApplication>();
  auto center = NSNotificationCenter::defaultCenter();
  center->postNotificationName(NSApplicationWillBecomeActiveNotification, keep);
  platform::setApplicationActive(true);
  center->postNotificationName(NSApplicationDidBecomeActiveNotification, keep);
}

void NSApplication::activateIgnoringOtherApps(bool) { activate(); }

void NSApplication::deactivate() {
  NS_REQUIRES_MAIN_THREAD("-[NSApplication deactivate]");
  if (!isActive())
    return;
  auto keep = self<NSApplication>();
  auto center = NSNotificationCenter::defaultCenter();
  center->postNotificationName(NSApplicationWillResignActiveNotification, keep);
  platform::setApplicationActive(false);
  center->postNotificationName(NSApplicationDidResignActiveNotification, keep);
}

std::shared_ptr<NSWindow> NSApplication::windowWithWindowNumber(NSInteger windowNumber) const {
  for (auto &weak : platform::state().windows.all)
    if (auto window = weak.lock(); window && window->windowNumber() == windowNumber)
      return window;
  return nullptr;
}

void NSApplication::postEvent(const std::shared_ptr<NSEvent> &event, bool atStart) {
  NS_REQUIRES_MAIN_THREAD("-[NSApplication postEvent:atStart:]");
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
  NS_REQUIRES_MAIN_THREAD("-[NSApplication nextEventMatchingMask:untilDate:inMode:dequeue:]");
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
      if (dequeue)
        events_.erase(match);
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
  NS_REQUIRES_MAIN_THREAD("-[NSApplication sendEvent:]");
  if (!event)
    return;
  if (auto window = event->window())
    window->sendEvent(event);
}

NS_IMPLEMENT_CLASS(NSApplication, NSResponder, "run", "stop:", "windows", "keyWindow", "mainWindow",
                   "windowWithWindowNumber:", "isActive", "activate",
                   "activateIgnoringOtherApps:", "deactivate", "postEvent:atStart:",
                   "nextEventMatchingMask:untilDate:inMode:dequeue:", "sendEvent:");
