#pragma once

#include "foundation/CGGeometry.h"
#include "objc/NSObject.h"

#include <memory>
#include <vector>

class NSScreen;
namespace platform::testing {
void setBackingScaleFactor(NSScreen &screen, CGFloat scale);
}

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

private:
  friend void platform::testing::setBackingScaleFactor(NSScreen &, CGFloat);

  NSRect frame_;
  NSRect visibleFrame_;
  CGFloat scale_;
};
