#include "UserActions.h"

#include "appkit/NSControl.h"
#include "appkit/NSWindow.h"
#include "objc/runtime.h"
#include "quartzcore/CACurrentMediaTime.h"
#include "testing/EventTesting.h"

#include <algorithm>
#include <cmath>

namespace {
using platform::testing::deliverPostedEvents;
using platform::testing::postMouseEvent;

constexpr double kEventInterval = 1 / 60.0;
constexpr int kDragSteps = 12;

std::string whatIsAt(NSWindow &window, NSPoint at) {
  auto view = window.rootView()->hitTest(at);
  return view ? NSStringFromClass(view->objcClass()) : std::string("nothing");
}

std::string press(NSWindow &window, NSPoint from, NSPoint by, int steps,
                  NSEventModifierFlags modifiers = 0) {
  std::string target = whatIsAt(window, from);
  double t = CACurrentMediaTime();
  postMouseEvent(NSEventTypeLeftMouseDown, window, from, t, 1, modifiers);
  for (int i = 1; i <= steps; ++i)
    postMouseEvent(NSEventTypeLeftMouseDragged, window,
                   {from.x + by.x * i / steps, from.y + by.y * i / steps}, t + i * kEventInterval,
                   1, modifiers);
  postMouseEvent(NSEventTypeLeftMouseUp, window, {from.x + by.x, from.y + by.y},
                 t + (steps + 1) * kEventInterval, 1, modifiers);
  deliverPostedEvents();
  return target;
}
} // namespace

std::string dragInWindow(NSWindow &window, NSPoint from, NSPoint by) {
  return press(window, from, by, kDragSteps);
}

std::string hoverInWindow(NSWindow &window, NSPoint at) {
  using platform::testing::moveMouse;
  moveMouse(window, at);
  auto close = window.standardWindowButton(NSWindowCloseButton);
  if (auto other = close ? close->window() : nullptr; other && other.get() != &window) {
    NSPoint origin = window.frame().origin;
    NSPoint otherOrigin = other->frame().origin;
    moveMouse(*other, {at.x + origin.x - otherOrigin.x, at.y + origin.y - otherOrigin.y});
  }
  static const char *const kNames[] = {"close", "miniaturize", "zoom"};
  std::string shown;
  for (NSWindowButton which : {NSWindowCloseButton, NSWindowMiniaturizeButton, NSWindowZoomButton})
    if (platform::testing::showsHoverGlyphs(window.standardWindowButton(which).get()))
      shown += std::string(shown.empty() ? "" : ", ") + kNames[which];
  return shown.empty() ? "no button shows its glyphs" : "glyphs shown on " + shown;
}

std::string dragResizeCorner(NSWindow &window, NSSize contentSize) {
  NSSize now = window.frame().size;
  NSSize target = window.frameRectForContentRect({{0, 0}, contentSize}).size;
  // Half a point in from the corner, as a finger on the edge would be.
  NSPoint corner{now.width - 0.5, 0.5};
  press(window, corner, {target.width - now.width, now.height - target.height}, kDragSteps);
  return "the resize corner";
}

std::string clickZoomButton(NSWindow &window, bool option) {
  auto zoom = window.standardWindowButton(NSWindowZoomButton);
  if (!zoom || !zoom->window())
    return "nothing: the window has no zoom button";
  NSRect bounds = zoom->bounds();
  NSPoint centre = zoom->convertPointToView(
      {bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2}, nullptr);
  // In full screen the button is in the toolbar window.
  auto in = zoom->window();
  return press(*in, centre, {0, 0}, 0, option ? NSEventModifierFlagOption : 0);
}
