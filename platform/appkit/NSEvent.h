#pragma once

#include "foundation/CGGeometry.h"
#include "objc/NSObject.h"

#include <memory>

class NSWindow;

enum NSEventType : NSUInteger {
  NSEventTypeLeftMouseDown = 1,
  NSEventTypeLeftMouseUp = 2,
  NSEventTypeRightMouseDown = 3,
  NSEventTypeRightMouseUp = 4,
  NSEventTypeMouseMoved = 5,
  NSEventTypeLeftMouseDragged = 6,
  NSEventTypeRightMouseDragged = 7,
  NSEventTypeScrollWheel = 22,
  NSEventTypeOtherMouseDown = 25,
  NSEventTypeOtherMouseUp = 26,
  NSEventTypeOtherMouseDragged = 27,
};

using NSEventMask = unsigned long long;
inline constexpr NSEventMask NSEventMaskLeftMouseDown = 1ULL << NSEventTypeLeftMouseDown;
inline constexpr NSEventMask NSEventMaskLeftMouseUp = 1ULL << NSEventTypeLeftMouseUp;
inline constexpr NSEventMask NSEventMaskLeftMouseDragged = 1ULL << NSEventTypeLeftMouseDragged;
inline constexpr NSEventMask NSEventMaskAny = ~0ULL;

using NSEventModifierFlags = NSUInteger;
inline constexpr NSEventModifierFlags NSEventModifierFlagOption = 1 << 19;

constexpr NSEventMask NSEventMaskFromType(NSEventType type) { return 1ULL << type; }

class NSEvent : public NSObject {
  NS_CLASS(NSEvent, NSObject)

public:
  // The platform's factory also takes a graphics context, an event number and
  // a pressure; nothing here reads them, so they are left out.
  static std::shared_ptr<NSEvent> mouseEventWithType(NSEventType type, NSPoint location,
                                                     NSEventModifierFlags modifierFlags,
                                                     NSTimeInterval timestamp,
                                                     NSInteger windowNumber, NSInteger clickCount);

  NSEventType type() const { return type_; }
  // In the window's coordinates (bottom-left origin), or the screen's
  // without a window.
  NSPoint locationInWindow() const { return locationInWindow_; }
  NSTimeInterval timestamp() const { return timestamp_; }
  NSInteger windowNumber() const { return windowNumber_; }
  std::shared_ptr<NSWindow> window() const { return window_.lock(); }
  NSInteger clickCount() const { return clickCount_; }
  NSEventModifierFlags modifierFlags() const { return modifierFlags_; }

  // Where the mouse was on screen when the event happened. The platform
  // keeps this in the event's underlying window-server event; a window drag
  // follows it, since the window moves under the mouse.
  NSPoint locationOnScreen() const { return locationOnScreen_; }

private:
  NSEventType type_ = NSEventTypeLeftMouseDown;
  NSPoint locationInWindow_{};
  NSPoint locationOnScreen_{};
  NSTimeInterval timestamp_ = 0;
  NSInteger windowNumber_ = 0;
  std::weak_ptr<NSWindow> window_;
  NSInteger clickCount_ = 0;
  NSEventModifierFlags modifierFlags_ = 0;
};
