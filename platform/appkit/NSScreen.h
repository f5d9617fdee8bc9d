#pragma once

#include "foundation/CGGeometry.h"
#include "objc/NSObject.h"

#include <memory>
#include <vector>

class NSScreen;
namespace platform::testing {
void setBackingScaleFactor(NSScreen &screen, CGFloat scale);
void setRefreshRate(NSScreen &screen, NSInteger framesPerSecond);
} // namespace platform::testing

class NSScreen : public NSObject {
  NS_CLASS(NSScreen, NSObject)

public:
  NSScreen(NSRect frame, NSRect visibleFrame, CGFloat backingScaleFactor)
      : frame_(frame), visibleFrame_(visibleFrame), scale_(backingScaleFactor) {}

  // The screen with the menu bar: the first of screens.
  static std::shared_ptr<NSScreen> mainScreen();
  static std::vector<std::shared_ptr<NSScreen>> screens();

  NSRect frame() const { return frame_; }
  NSRect visibleFrame() const { return visibleFrame_; }
  CGFloat backingScaleFactor() const { return scale_; }
  // The display's refresh rate: 60 Hz until a test sets another.
  NSInteger maximumFramesPerSecond() const { return framesPerSecond_; }
  NSTimeInterval minimumRefreshInterval() const { return 1.0 / framesPerSecond_; }

private:
  friend void platform::testing::setBackingScaleFactor(NSScreen &, CGFloat);
  friend void platform::testing::setRefreshRate(NSScreen &, NSInteger);

  NSRect frame_;
  NSRect visibleFrame_;
  CGFloat scale_;
  NSInteger framesPerSecond_ = 60;
};
