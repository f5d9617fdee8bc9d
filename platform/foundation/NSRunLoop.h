#pragma once

#include "foundation/NSDate.h"
#include "objc/NSObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NSTimer;

namespace platform {
// The timer whose block the main run loop is running now, or nil.
std::shared_ptr<NSTimer> timerFiringNow();
} // namespace platform

using NSRunLoopMode = std::string;

// The modes as the stand-in's C++ side names them; the platform's string
// objects of the same names have C linkage.
namespace platform {
extern const NSRunLoopMode NSDefaultRunLoopMode;
extern const NSRunLoopMode NSRunLoopCommonModes;
extern const NSRunLoopMode NSEventTrackingRunLoopMode;
extern const NSRunLoopMode NSModalPanelRunLoopMode;
} // namespace platform

// The main thread's run loop. It drains the main queue in the common modes
// only, as the platform services the main queue, fires the timers of the
// mode it runs in, and runs its before-waiting observers each pass.
class NSRunLoop : public NSObject {
  NS_CLASS(NSRunLoop, NSObject)

public:
  using Observer = std::function<void()>;
  using ObserverToken = std::uint64_t;

  static std::shared_ptr<NSRunLoop> mainRunLoop();
  static std::shared_ptr<NSRunLoop> currentRunLoop();

  void addTimer(const std::shared_ptr<NSTimer> &timer, const NSRunLoopMode &mode);
  // Runs passes in mode until one handled something or the date passed.
  // In manual time, waiting moves the clock to the next timer or the date.
  bool runModeBeforeDate(const NSRunLoopMode &mode, NSDate limit);
  // Runs the default mode until the date, as the platform does, also past
  // passes that handled something.
  void runUntilDate(NSDate limit);
  // Makes the innermost run return after its current pass.
  void stop();
  // Empty while the loop is not running.
  const NSRunLoopMode &currentMode() const;

  // Before-waiting observers, as the platform's layout and display passes use.
  ObserverToken addObserver(const NSRunLoopMode &mode, Observer observer);
  void removeObserver(ObserverToken token);

  // One pass over the queue, due timers and observers, without waiting.
  bool runOnePass(const NSRunLoopMode &mode);
  // The next fire date of a valid timer of mode, or distant future.
  NSDate nextTimerDate(const NSRunLoopMode &mode) const;
  std::size_t timerCount() const;
  // The valid timers, each once, in the order they were added.
  std::vector<std::shared_ptr<NSTimer>> scheduledTimers() const;
  void reset();

private:
  struct ScheduledTimer {
    std::shared_ptr<NSTimer> timer;
    NSRunLoopMode mode;
  };
  struct RegisteredObserver {
    ObserverToken token;
    NSRunLoopMode mode;
    Observer observer;
  };

  friend std::shared_ptr<NSTimer> platform::timerFiringNow();

  static bool modeMatches(const NSRunLoopMode &scheduled, const NSRunLoopMode &running);
  static bool drainsMainQueue(const NSRunLoopMode &mode);
  bool fireDueTimers(const NSRunLoopMode &mode);
  void runObservers(const NSRunLoopMode &mode);
  void dropInvalidTimers();

  std::vector<ScheduledTimer> timers_;
  std::vector<RegisteredObserver> observers_;
  ObserverToken nextObserverToken_ = 1;
  // Modes of the runs in progress, innermost last; each outlives its run.
  std::vector<const NSRunLoopMode *> modeStack_;
  bool stopRequested_ = false;
  std::shared_ptr<NSTimer> firing_;
};
