#pragma once

#include "appkit/NSEvent.h"
#include "appkit/NSResponder.h"
#include "foundation/NSDate.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSRunLoop.h"

#include <deque>
#include <memory>
#include <vector>

class NSAppearance;
class NSWindow;
class NSApplication;

namespace platform::testing {
void deliverPostedEvents();
}

namespace platform {
extern const NSNotificationName NSApplicationWillBecomeActiveNotification;
extern const NSNotificationName NSApplicationDidBecomeActiveNotification;
extern const NSNotificationName NSApplicationWillResignActiveNotification;
extern const NSNotificationName NSApplicationDidResignActiveNotification;
extern const NSNotificationName NSApplicationWillFinishLaunchingNotification;
extern const NSNotificationName NSApplicationDidFinishLaunchingNotification;
extern const NSNotificationName NSApplicationWillUpdateNotification;
extern const NSNotificationName NSApplicationDidUpdateNotification;

// nil until sharedApplication creates the application. The platform's NSApp,
// with C linkage, is the same object.
extern std::shared_ptr<NSApplication> &NSApp;
// Lets go of the application, as a reset does.
void forgetApplication();
// The next drag or mouse-up after a mouse-down that is being tracked, taken
// in the event-tracking run-loop mode; nil when the run loop was stopped.
std::shared_ptr<NSEvent> nextTrackedMouseEvent();
} // namespace platform

class NSApplication : public NSResponder {
  NS_CLASS(NSApplication, NSResponder)

public:
  static std::shared_ptr<NSApplication> sharedApplication();

  // Announces the launch, once; run does it first where the host has not.
  void finishLaunching();
  // The event loop: takes each event as it comes, running the main run loop
  // in the default mode meanwhile, and sends it on, until stop.
  void run();
  // Posts the will- and did-update notifications, as the platform does
  // around telling its windows to update; a host that runs its own loop
  // calls it after each event.
  void updateWindows();
  // Ends run after the current pass.
  void stop(const NSObjectRef &sender);
  bool isRunning() const { return running_; }

  // Every window of the application, on screen or not, in the order they
  // were created.
  std::vector<std::shared_ptr<NSWindow>> windows() const;
  // nil while the application is not active.
  std::shared_ptr<NSWindow> keyWindow() const;
  std::shared_ptr<NSWindow> mainWindow() const;

  // An application starts active, as one the user just launched. While it
  // is not, its windows are neither key nor main; activating it gives the
  // roles back to the windows that had them.
  bool isActive() const;
  void activate();
  void activateIgnoringOtherApps(bool ignoringOtherApps);
  void deactivate();
  std::shared_ptr<NSWindow> windowWithWindowNumber(NSInteger windowNumber) const;

  // The platform takes events from any thread; here they are posted on the
  // main thread, which is all that posts them.
  void postEvent(const std::shared_ptr<NSEvent> &event, bool atStart);
  // The first queued event that the mask lets through, running the run loop
  // in mode until one is there or the date has passed; nil then, or when the
  // run loop was stopped. In manual time an event happens at its timestamp:
  // the clock is moved there, firing the mode's timers on the way.
  std::shared_ptr<NSEvent> nextEventMatchingMask(NSEventMask mask, NSDate expiration,
                                                 const NSRunLoopMode &mode, bool dequeue);
  // The event last taken from the queue, which is the one being handled
  // while it is sent on; nil before any.
  std::shared_ptr<NSEvent> currentEvent() const { return currentEvent_; }
  // Mouse events go to their window.
  void sendEvent(const std::shared_ptr<NSEvent> &event);

  // nil follows the system's setting.
  std::shared_ptr<NSAppearance> appearance() const { return appearance_; }
  void setAppearance(const std::shared_ptr<NSAppearance> &appearance);
  std::shared_ptr<NSAppearance> effectiveAppearance() const;

private:
  friend void platform::testing::deliverPostedEvents();

  bool launched_ = false;
  bool running_ = false;
  bool stopRequested_ = false;
  std::deque<std::shared_ptr<NSEvent>> events_;
  std::shared_ptr<NSEvent> currentEvent_;
  std::shared_ptr<NSAppearance> appearance_;
};
