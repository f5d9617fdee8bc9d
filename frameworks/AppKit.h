#pragma once

#include "CoreGraphics.h"
#include "Foundation.h"

namespace CA {
class Layer;
class MediaTimingFunction;
} // namespace CA

enum NSWindowButton : NSUInteger {
  NSWindowCloseButton = 0,
  NSWindowMiniaturizeButton = 1,
  NSWindowZoomButton = 2,
};

enum NSWindowOrderingMode : NSInteger {
  NSWindowBelow = -1,
  NSWindowOut = 0,
  NSWindowAbove = 1,
};

using NSWindowStyleMask = NSUInteger;
inline constexpr NSWindowStyleMask NSWindowStyleMaskBorderless = 0;
inline constexpr NSWindowStyleMask NSWindowStyleMaskTitled = 1 << 0;
inline constexpr NSWindowStyleMask NSWindowStyleMaskResizable = 1 << 3;
inline constexpr NSWindowStyleMask NSWindowStyleMaskFullScreen = 1 << 14;

enum NSBackingStoreType : NSUInteger { NSBackingStoreBuffered = 2 };

enum NSEventType : NSUInteger {
  NSEventTypeLeftMouseDown = 1,
  NSEventTypeLeftMouseUp = 2,
  NSEventTypeLeftMouseDragged = 6,
};

using NSWindowLevel = NSInteger;

enum NSWindowAnimationBehavior : NSInteger { NSWindowAnimationBehaviorNone = 2 };

using NSWindowCollectionBehavior = NSUInteger;
inline constexpr NSWindowCollectionBehavior NSWindowCollectionBehaviorTransient = 1 << 3;
inline constexpr NSWindowCollectionBehavior NSWindowCollectionBehaviorIgnoresCycle = 1 << 6;
inline constexpr NSWindowCollectionBehavior NSWindowCollectionBehaviorFullScreenAuxiliary = 1 << 8;

using NSAutoresizingMaskOptions = NSUInteger;
inline constexpr NSAutoresizingMaskOptions NSViewWidthSizable = 2;
inline constexpr NSAutoresizingMaskOptions NSViewMinYMargin = 8;
inline constexpr NSAutoresizingMaskOptions NSViewHeightSizable = 16;

// The semantic materials.
enum NSVisualEffectMaterial : NSInteger {
  NSVisualEffectMaterialTitlebar = 3,
  NSVisualEffectMaterialSelection = 4,
  NSVisualEffectMaterialMenu = 5,
  NSVisualEffectMaterialPopover = 6,
  NSVisualEffectMaterialSidebar = 7,
  NSVisualEffectMaterialHeaderView = 10,
  NSVisualEffectMaterialSheet = 11,
  NSVisualEffectMaterialWindowBackground = 12,
  NSVisualEffectMaterialHUDWindow = 13,
  NSVisualEffectMaterialFullScreenUI = 15,
  NSVisualEffectMaterialToolTip = 17,
  NSVisualEffectMaterialContentBackground = 18,
  NSVisualEffectMaterialUnderWindowBackground = 21,
  NSVisualEffectMaterialUnderPageBackground = 22,
};
using NSWindowOcclusionState = NSUInteger;
inline constexpr NSWindowOcclusionState NSWindowOcclusionStateVisible = 1 << 1;

enum NSVisualEffectBlendingMode : NSInteger { NSVisualEffectBlendingModeBehindWindow = 0 };
enum NSVisualEffectState : NSInteger {
  NSVisualEffectStateFollowsWindowActiveState = 0,
  NSVisualEffectStateActive = 1,
  NSVisualEffectStateInactive = 2,
};

enum NSGlassEffectViewStyle : NSInteger {
  NSGlassEffectViewStyleRegular = 0,
  NSGlassEffectViewStyleClear = 1,
};

namespace NS {

class Window;
class Event;

class Color : public Object {
public:
  static Class cls() { return objc::classNamed<"NSColor">(); }
  static Color *clearColor() { return objc::msg<Color *, "clearColor">(cls()); }
  static Color *windowBackgroundColor() {
    return objc::msg<Color *, "windowBackgroundColor">(cls());
  }
  static Color *colorWithSRGBRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    return objc::msg<Color *, "colorWithSRGBRed:green:blue:alpha:">(cls(), red, green, blue, alpha);
  }
  // A Core Graphics colour, an object as far as messages go.
  Object *CGColor() const { return objc::msg<Object *, "CGColor">(this); }
};

class Appearance : public Object {
public:
  static Class cls() { return objc::classNamed<"NSAppearance">(); }
  static Appearance *appearanceNamed(String *name) {
    return objc::msg<Appearance *, "appearanceNamed:">(cls(), name);
  }
  String *name() const { return objc::msg<String *, "name">(this); }
};

class Screen : public Object {
public:
  static Class cls() { return objc::classNamed<"NSScreen">(); }
  static Screen *mainScreen() { return objc::msg<Screen *, "mainScreen">(cls()); }
  CGFloat backingScaleFactor() const { return objc::msg<CGFloat, "backingScaleFactor">(this); }
  CGRect visibleFrame() const { return objc::msg<CGRect, "visibleFrame">(this); }
  // The number of the screen's display, as deviceDescription gives it.
  CGDirectDisplayID displayID() const {
    auto *description = objc::msg<MutableDictionary *, "deviceDescription">(this);
    auto *number =
        description->objectForKey<Number>(String::stringWithUTF8String("NSScreenNumber"));
    return number ? static_cast<CGDirectDisplayID>(number->integerValue()) : 0;
  }
};

class Responder : public Object {};

class View : public Responder {
public:
  static Class cls() { return objc::classNamed<"NSView">(); }

  CGRect frame() const { return objc::msg<CGRect, "frame">(this); }
  void setFrame(CGRect frame) { objc::msg<void, "setFrame:">(this, frame); }
  void setFrameOrigin(CGPoint origin) { objc::msg<void, "setFrameOrigin:">(this, origin); }
  CGRect bounds() const { return objc::msg<CGRect, "bounds">(this); }
  bool isFlipped() const { return objc::msg<bool, "isFlipped">(this); }
  // nil: from the window's base coordinates.
  CGRect convertRectFromView(CGRect rect, const View *view) const {
    return objc::msg<CGRect, "convertRect:fromView:">(this, rect, view);
  }

  // Back to front.
  Array *subviews() const { return objc::msg<Array *, "subviews">(this); }
  View *superview() const { return objc::msg<View *, "superview">(this); }
  Window *window() const { return objc::msg<Window *, "window">(this); }
  void addSubview(View *view) { objc::msg<void, "addSubview:">(this, view); }
  void addSubview(View *view, NSWindowOrderingMode place, View *relativeTo) {
    objc::msg<void, "addSubview:positioned:relativeTo:">(this, view, place, relativeTo);
  }

  String *identifier() const { return objc::msg<String *, "identifier">(this); }
  void setIdentifier(String *identifier) { objc::msg<void, "setIdentifier:">(this, identifier); }
  void setAutoresizingMask(NSAutoresizingMaskOptions mask) {
    objc::msg<void, "setAutoresizingMask:">(this, mask);
  }
  void setWantsLayer(bool wantsLayer) { objc::msg<void, "setWantsLayer:">(this, wantsLayer); }
  void setClipsToBounds(bool clips) { objc::msg<void, "setClipsToBounds:">(this, clips); }
  CA::Layer *layer() const { return objc::msg<CA::Layer *, "layer">(this); }
  void setNeedsLayout(bool needsLayout) { objc::msg<void, "setNeedsLayout:">(this, needsLayout); }
  bool isHidden() const { return objc::msg<bool, "isHidden">(this); }
  void setHidden(bool hidden) { objc::msg<void, "setHidden:">(this, hidden); }
  void updateTrackingAreas() { objc::msg<void, "updateTrackingAreas">(this); }
  void setPostsFrameChangedNotifications(bool posts) {
    objc::msg<void, "setPostsFrameChangedNotifications:">(this, posts);
  }
  void removeFromSuperview() { objc::msg<void, "removeFromSuperview">(this); }
};

// [[cls alloc] initWithFrame:frame], owned; nil for a nil class.
template <class T> objc::Owned<T> makeView(Class cls, CGRect frame) {
  return objc::Owned<T>::adopt(
      objc::msg<T *, "initWithFrame:">(objc::msg<id, "alloc">(cls), frame));
}

class Control : public View {
public:
  void setEnabled(bool enabled) { objc::msg<void, "setEnabled:">(this, enabled); }
};

class Button : public Control {};

class VisualEffectView : public View {
public:
  static Class cls() { return objc::classNamed<"NSVisualEffectView">(); }
  void setMaterial(NSVisualEffectMaterial material) {
    objc::msg<void, "setMaterial:">(this, material);
  }
  void setBlendingMode(NSVisualEffectBlendingMode mode) {
    objc::msg<void, "setBlendingMode:">(this, mode);
  }
  void setState(NSVisualEffectState state) { objc::msg<void, "setState:">(this, state); }
  NSVisualEffectMaterial material() const {
    return objc::msg<NSVisualEffectMaterial, "material">(this);
  }
  NSVisualEffectState state() const { return objc::msg<NSVisualEffectState, "state">(this); }
};

// Only on systems from macOS 26 on: its class is looked up by name.
class GlassEffectView : public View {
public:
  void setCornerRadius(CGFloat radius) { objc::msg<void, "setCornerRadius:">(this, radius); }
  // nil: no tint.
  void setTintColor(Color *color) { objc::msg<void, "setTintColor:">(this, color); }
  void setStyle(NSGlassEffectViewStyle style) { objc::msg<void, "setStyle:">(this, style); }
  NSGlassEffectViewStyle style() const { return objc::msg<NSGlassEffectViewStyle, "style">(this); }
};

class Event : public Object {
public:
  NSEventType type() const { return objc::msg<NSEventType, "type">(this); }
  NSInteger clickCount() const { return objc::msg<NSInteger, "clickCount">(this); }
};

class Window : public Responder {
public:
  static Class cls() { return objc::classNamed<"NSWindow">(); }
  Window *initWithContentRect(CGRect contentRect, NSWindowStyleMask style,
                              NSBackingStoreType backing, bool defer) {
    return objc::msg<Window *, "initWithContentRect:styleMask:backing:defer:">(
        this, contentRect, style, backing, defer);
  }

  NSInteger windowNumber() const { return objc::msg<NSInteger, "windowNumber">(this); }
  NSWindowStyleMask styleMask() const { return objc::msg<NSWindowStyleMask, "styleMask">(this); }
  Screen *screen() const { return objc::msg<Screen *, "screen">(this); }
  CGRect frame() const { return objc::msg<CGRect, "frame">(this); }
  void setFrame(CGRect frame, bool display) {
    objc::msg<void, "setFrame:display:">(this, frame, display);
  }
  View *contentView() const { return objc::msg<View *, "contentView">(this); }
  void setContentView(View *view) { objc::msg<void, "setContentView:">(this, view); }
  Button *standardWindowButton(NSWindowButton button) const {
    return objc::msg<Button *, "standardWindowButton:">(this, button);
  }

  void setHasShadow(bool hasShadow) { objc::msg<void, "setHasShadow:">(this, hasShadow); }
  void invalidateShadow() { objc::msg<void, "invalidateShadow">(this); }
  bool isOpaque() const { return objc::msg<bool, "isOpaque">(this); }
  void setOpaque(bool opaque) { objc::msg<void, "setOpaque:">(this, opaque); }
  Color *backgroundColor() const { return objc::msg<Color *, "backgroundColor">(this); }
  void setBackgroundColor(Color *color) { objc::msg<void, "setBackgroundColor:">(this, color); }
  bool titlebarAppearsTransparent() const {
    return objc::msg<bool, "titlebarAppearsTransparent">(this);
  }
  void setTitlebarAppearsTransparent(bool transparent) {
    objc::msg<void, "setTitlebarAppearsTransparent:">(this, transparent);
  }
  // nil follows the system's appearance.
  void setAppearance(Appearance *appearance) {
    objc::msg<void, "setAppearance:">(this, appearance);
  }
  void setContentMinSize(CGSize size) { objc::msg<void, "setContentMinSize:">(this, size); }
  void performZoom(Object *sender) { objc::msg<void, "performZoom:">(this, sender); }
  void performMiniaturize(Object *sender) { objc::msg<void, "performMiniaturize:">(this, sender); }

  NSWindowLevel level() const { return objc::msg<NSWindowLevel, "level">(this); }
  void setLevel(NSWindowLevel level) { objc::msg<void, "setLevel:">(this, level); }
  CGFloat alphaValue() const { return objc::msg<CGFloat, "alphaValue">(this); }
  void setAlphaValue(CGFloat alpha) { objc::msg<void, "setAlphaValue:">(this, alpha); }
  void setIgnoresMouseEvents(bool ignores) {
    objc::msg<void, "setIgnoresMouseEvents:">(this, ignores);
  }
  void setAnimationBehavior(NSWindowAnimationBehavior behavior) {
    objc::msg<void, "setAnimationBehavior:">(this, behavior);
  }
  void setCollectionBehavior(NSWindowCollectionBehavior behavior) {
    objc::msg<void, "setCollectionBehavior:">(this, behavior);
  }
  void setReleasedWhenClosed(bool released) {
    objc::msg<void, "setReleasedWhenClosed:">(this, released);
  }
  CGFloat backingScaleFactor() const { return objc::msg<CGFloat, "backingScaleFactor">(this); }

  void addChildWindow(Window *child, NSWindowOrderingMode place) {
    objc::msg<void, "addChildWindow:ordered:">(this, child, place);
  }
  void removeChildWindow(Window *child) { objc::msg<void, "removeChildWindow:">(this, child); }
  Window *parentWindow() const { return objc::msg<Window *, "parentWindow">(this); }
  // The screen with most of the window; nil when it is on none.
  // Setting a property through the animator animates it in the current
  // animation context.
  Window *animator() { return objc::msg<Window *, "animator">(this); }
  void close() { objc::msg<void, "close">(this); }
  bool isVisible() const { return objc::msg<bool, "isVisible">(this); }
  NSWindowOcclusionState occlusionState() const {
    return objc::msg<NSWindowOcclusionState, "occlusionState">(this);
  }
  bool isMiniaturized() const { return objc::msg<bool, "isMiniaturized">(this); }
  void performWindowDragWithEvent(Event *event) {
    objc::msg<void, "performWindowDragWithEvent:">(this, event);
  }
};

class Application : public Responder {
public:
  Array *windows() const { return objc::msg<Array *, "windows">(this); }
  Window *keyWindow() const { return objc::msg<Window *, "keyWindow">(this); }
  Window *mainWindow() const { return objc::msg<Window *, "mainWindow">(this); }
  Event *currentEvent() const { return objc::msg<Event *, "currentEvent">(this); }
};

class AnimationContext : public Object {
public:
  static Class cls() { return objc::classNamed<"NSAnimationContext">(); }
  // changes: void (^)(NSAnimationContext *); completion: void (^)(void).
  static void runAnimationGroup(objc::BlockLiteral *changes, objc::BlockLiteral *completion) {
    objc::msg<void, "runAnimationGroup:completionHandler:">(cls(), changes, completion);
  }
  void setDuration(TimeInterval duration) { objc::msg<void, "setDuration:">(this, duration); }
  void setTimingFunction(CA::MediaTimingFunction *function) {
    objc::msg<void, "setTimingFunction:">(this, function);
  }
};

class Workspace : public Object {
public:
  static Class cls() { return objc::classNamed<"NSWorkspace">(); }
  static Workspace *sharedWorkspace() { return objc::msg<Workspace *, "sharedWorkspace">(cls()); }
  // Its own centre, where the workspace's notifications are posted.
  NotificationCenter *notificationCenter() const {
    return objc::msg<NotificationCenter *, "notificationCenter">(this);
  }
  bool accessibilityDisplayShouldReduceMotion() const {
    return objc::msg<bool, "accessibilityDisplayShouldReduceMotion">(this);
  }
};

} // namespace NS

extern "C" {
// nil until the application object exists.
extern NS::Application *NSApp;
extern NS::String *const NSWindowDidMoveNotification;
extern NS::String *const NSWindowDidResizeNotification;
extern NS::String *const NSWindowDidChangeBackingPropertiesNotification;
extern NS::String *const NSWindowWillCloseNotification;
extern NS::String *const NSWindowDidChangeOcclusionStateNotification;
extern NS::String *const NSWindowDidMiniaturizeNotification;
extern NS::String *const NSWindowDidDeminiaturizeNotification;
extern NS::String *const NSWindowWillStartLiveResizeNotification;
extern NS::String *const NSWindowDidEndLiveResizeNotification;
extern NS::String *const NSWindowDidChangeScreenNotification;
extern NS::String *const NSWindowWillEnterFullScreenNotification;
extern NS::String *const NSWorkspaceAccessibilityDisplayOptionsDidChangeNotification;
extern NS::String *const NSWindowDidEnterFullScreenNotification;
extern NS::String *const NSWindowWillExitFullScreenNotification;
extern NS::String *const NSWindowDidExitFullScreenNotification;
extern NS::String *const NSViewFrameDidChangeNotification;
extern NS::String *const NSWindowDidBecomeKeyNotification;
extern NS::String *const NSWindowDidResignKeyNotification;
extern NS::String *const NSWindowDidBecomeMainNotification;
extern NS::String *const NSWindowDidResignMainNotification;
extern NS::String *const NSAppearanceNameAqua;
extern NS::String *const NSAppearanceNameDarkAqua;
}
