#pragma once

#include "foundation/CGGeometry.h"
#include "objc/runtime.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CALayer;
class NSWindow;
class NSScreen;

// Controls and read-backs for tests. None of this exists on the platform.
namespace platform::testing {

// Returns the whole stand-in to its starting state: no application, no
// windows, one default screen, real time, empty queue, no fault switched on,
// and no class registered by a test.
void reset();

// Manual time: CACurrentMediaTime, timers and animations read a clock that
// moves only when advanceTime runs the main run loop forward. The GPU's work
// takes none of it: each pass of the main run loop begins, the clock moves,
// advanceTime returns and work is queued onto the main queue only once the
// GPU has finished what it can run.
void useManualTime(double start = 1000.0);
// Runs the main run loop in mode (default when empty) for seconds of manual
// time, firing every timer and animation step at its own moment.
void advanceTime(double seconds, const char *mode = nullptr);

// Runs the main queue, without moving manual time, until done() holds. A
// hang aborts after a generous real-time bound, naming what was awaited.
void runMainLoopUntil(const std::function<bool()> &done, const char *what);

// Runs work on a thread of its own while this (main) thread runs the main
// queue, without moving manual time, and returns once work has returned and
// the thread has ended. The thread wakes the main loop as it ends, so the
// main thread waits for nothing but the work; a hang aborts as above.
void runOnThreadWhileMainLoopRuns(const std::function<void()> &work, const char *what);

// Runs passes of the main run loop, without moving manual time, until one
// finds nothing to do and the GPU has finished what it can run: work queued
// for the next turn (a layout pass, say, or what a command buffer's handler
// queued) has run. Aborts when work keeps coming past a bound.
void runUntilIdle();

int shadowInvalidationCount(const NSWindow &window);
// Times the window server blurred what lies behind a vibrancy view since
// the last reset.
int backdropBlurCount();
// Layer property changes that would have animated implicitly on the platform.
int implicitAnimationCount(const CALayer &layer);

// Block observers registered with the default notification centre.
std::size_t notificationObserverCount();

// Entries the window list holds, for live windows and for gone ones it has
// not dropped yet.
std::size_t windowListEntryCount();

// Objects of the runtime made and not yet freed, whatever made them: what an
// unbalanced autorelease leaves behind shows up here.
std::size_t liveObjectCount();

// Window numbers created from now on start at base (above 32 bits, say).
void setNextWindowNumber(std::int64_t base);

// The window server hands out a closed window's number again: the next
// window that gets a window device (made without defer, or ordered in for
// the first time) gets the number closed has, and closed, whose device is
// gone, has none from then on. Aborts for a window on screen or without a
// number.
void reuseWindowNumber(NSWindow &closed);

// Adds a screen after the main one.
std::shared_ptr<NSScreen> addScreen(CGRect frame, CGRect visibleFrame, CGFloat scale);

// Replaces the screens, the first being the main one. Each keeps a menu bar
// at its top out of its visible frame, and the main one the Dock at its
// bottom.
struct ScreenSetup {
  CGRect frame;
  CGFloat scale;
};
void setScreens(const std::vector<ScreenSetup> &screens);

// What a user's change of a display's resolution does: the screen takes the
// new backing scale, and each window whose scale changes with it tells its
// views (viewDidChangeBackingProperties), then posts
// NSWindowDidChangeBackingPropertiesNotification.
void setBackingScaleFactor(NSScreen &screen, CGFloat scale);
// A display's refresh rate, as a user choosing another (60 or 120 Hz, say):
// display links on it fire at the new rate from their next refresh on.
void setRefreshRate(NSScreen &screen, NSInteger framesPerSecond);
// The GPU that drives the screen's display, as an index into the system's
// devices (platform::testing::setMetalDevices).
void setDisplayMetalDevice(NSScreen &screen, std::size_t device);

// How long after a change of what shows of the windows the application is
// told (occlusion notifications), in the run loop's time; 0, the default,
// tells it once the main thread has finished its current work. The window
// server stops and starts compositing a window at once either way.
void setOcclusionNotificationDelay(double seconds);

// Fault switches.
void setMetalDeviceAvailable(bool available);
void setWebViewsRespondToInspectable(bool respond);
// objc_msgSend_stret to nil leaves the caller's buffer as it was, as Intel
// Macs do; by default the stand-in fills it with kNilStructResultByte
// first, so that code relying on a zeroed structure from nil reads garbage
// that shows.
void setNilStructResultPoisoned(bool poisoned);

// A value of the user defaults' global domain, as the system's settings
// write it (nil removes it): AppleActionOnDoubleClick, say, "Maximize",
// "Minimize" or "None", is what a double-click on a title bar does.
void setUserDefault(const std::string &key, const std::string *value);

// Hears each window as the window server draws it: inside setFrame:display:
// with display on, at each step of a live resize and of a zoom, and on
// display.
void setWindowDisplayObserver(std::function<void(NSWindow &)> observer);

// Takes one standard button out of the window's title bar, as some
// applications do with the title bar's views.
void removeStandardButton(NSWindow &window, int button);

// The system's light or dark setting (light after a reset), which windows and
// the application without an appearance of their own follow.
void setSystemAppearanceDark(bool dark);
// A user's switch of Reduce Motion (NSWorkspace's, told on its notification
// centre) or of Low Power Mode (NSProcessInfo's, told on the default centre).
void setReduceMotion(bool reduce);
void setLowPowerMode(bool on);

// The system version the process runs on (26.0 after a reset): classes the
// platform brought later are not found by name, and NSProcessInfo reports it.
void setSystemVersion(std::int64_t major, std::int64_t minor, std::int64_t patch = 0);

// When the completion of an animation group runs whose animation a newer
// one of the same window's property replaced: at the replaced animation's
// own end (the default), or at once, on the next turn of the main queue, as
// Core Animation documents for removed animations.
enum class ReplacedAnimationCompletion { AtOwnEnd, WhenReplaced };
void setReplacedAnimationCompletion(ReplacedAnimationCompletion model);

// Whether the window server counts a window at alpha 0 as occluded, as it
// may; off after a reset.
void setTransparentWindowsOccluded(bool occluded);

// Registers a class a test made with objc_allocateClassPair; reset forgets
// it again.
void registerClass(Class cls);

} // namespace platform::testing
