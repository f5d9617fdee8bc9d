#pragma once

#include "foundation/CGGeometry.h"
#include "objc/NSObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class NSDictionary;
class NSScreen;
using CGDirectDisplayID = std::uint32_t;
namespace platform::testing {
void setBackingScaleFactor(NSScreen &screen, CGFloat scale);
void setRefreshRate(NSScreen &screen, NSInteger framesPerSecond);
void setDisplayMetalDevice(NSScreen &screen, std::size_t device);
} // namespace platform::testing

class NSScreen : public NSObject {
  NS_CLASS(NSScreen, NSObject)

public:
  NSScreen(NSRect frame, NSRect visibleFrame, CGFloat backingScaleFactor);

  // The screen with the menu bar: the first of screens.
  static std::shared_ptr<NSScreen> mainScreen();
  static std::vector<std::shared_ptr<NSScreen>> screens();

  NSRect frame() const { return frame_; }
  NSRect visibleFrame() const { return visibleFrame_; }
  CGFloat backingScaleFactor() const { return scale_; }
  // The display's refresh rate: 60 Hz until a test sets another.
  NSInteger maximumFramesPerSecond() const { return framesPerSecond_; }
  NSTimeInterval minimumRefreshInterval() const { return 1.0 / framesPerSecond_; }
  // The display's number under "NSScreenNumber", each screen's own.
  std::shared_ptr<NSDictionary> deviceDescription() const;
  CGDirectDisplayID displayID() const { return displayID_; }
  // The GPU that drives the display, of the system's devices in their order:
  // the low-power one, or the default device, until a test sets another.
  std::size_t metalDevice() const { return metalDevice_; }

private:
  friend void platform::testing::setBackingScaleFactor(NSScreen &, CGFloat);
  friend void platform::testing::setRefreshRate(NSScreen &, NSInteger);
  friend void platform::testing::setDisplayMetalDevice(NSScreen &, std::size_t);

  NSRect frame_;
  NSRect visibleFrame_;
  CGFloat scale_;
  NSInteger framesPerSecond_ = 60;
  CGDirectDisplayID displayID_;
  std::size_t metalDevice_ = kDefaultMetalDevice;

public:
  static constexpr std::size_t kDefaultMetalDevice = SIZE_MAX;
};

extern "C" {
// The device driving the display, owned by the caller; nil for a display
// that is not there.
id CGDirectDisplayCopyCurrentMetalDevice(CGDirectDisplayID display);
}
