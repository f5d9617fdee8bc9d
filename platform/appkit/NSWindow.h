#pragma once

#include "appkit/NSResponder.h"
#include "appkit/NSView.h"
#include "appkit/WindowOrdering.h"
#include "foundation/CGGeometry.h"
#include "foundation/NSNotificationCenter.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class NSButton;
class NSColor;
class NSEvent;
class NSScreen;
class NSWindow;
class NSWindowAnimator;

// The notification names as the stand-in's C++ side holds them; the
// platform's string objects of the same names have C linkage.
namespace platform {
extern const NSNotificationName NSWindowDidMoveNotification;
extern const NSNotificationName NSWindowDidResizeNotification;
extern const NSNotificationName NSWindowDidChangeBackingPropertiesNotification;
extern const NSNotificationName NSWindowWillCloseNotification;
} // namespace platform

namespace platform::testing {
int shadowInvalidationCount(const NSWindow &window);
}

using NSWindowStyleMask = NSUInteger;
inline constexpr NSWindowStyleMask NSWindowStyleMaskBorderless = 0;
inline constexpr NSWindowStyleMask NSWindowStyleMaskTitled = 1 << 0;
inline constexpr NSWindowStyleMask NSWindowStyleMaskClosable = 1 << 1;
inline constexpr NSWindowStyleMask NSWindowStyleMaskMiniaturizable = 1 << 2;
inline constexpr NSWindowStyleMask NSWindowStyleMaskResizable = 1 << 3;

enum NSBackingStoreType : NSUInteger {
  NSBackingStoreRetained = 0,
  NSBackingStoreNonretained = 1,
  NSBackingStoreBuffered = 2,
};

enum NSWindowButton : NSUInteger {
  NSWindowCloseButton = 0,
  NSWindowMiniaturizeButton = 1,
  NSWindowZoomButton = 2,
  NSWindowToolbarButton = 3,
  NSWindowDocumentIconButton = 4,
};

using NSWindowLevel = NSInteger;
inline constexpr NSWindowLevel NSNormalWindowLevel = 0;
inline constexpr NSWindowLevel NSFloatingWindowLevel = 3;

enum NSWindowAnimationBehavior : NSInteger {
  NSWindowAnimationBehaviorDefault = 0,
  NSWindowAnimationBehaviorNone = 2,
  NSWindowAnimationBehaviorDocumentWindow = 3,
  NSWindowAnimationBehaviorUtilityWindow = 4,
  NSWindowAnimationBehaviorAlertPanel = 5,
};

// The window's root view, which holds the content view and, on a titled
// window, the title-bar container on top of it. It is as large as the frame.
class NSThemeFrame : public NSView {
  NS_CLASS(NSThemeFrame, NSView)

public:
  // The title bar's own layout, run after the window is resized as on the
  // platform: the title-bar container back at the top at its standard
  // height, and the buttons still in the title bar back at their places.
  void layout() override;
};

class NSTitlebarContainerView : public NSView {
  NS_CLASS(NSTitlebarContainerView, NSView)
};

class NSTitlebarView : public NSView {
  NS_CLASS(NSTitlebarView, NSView)
};

class NSWindow : public NSResponder {
  NS_CLASS(NSWindow, NSResponder)

public:
  virtual std::shared_ptr<NSWindow> initWithContentRect(NSRect contentRect, NSWindowStyleMask style,
                                                        NSBackingStoreType backing, bool defer);

  static NSRect frameRectForContentRect(NSRect contentRect, NSWindowStyleMask style);
  static NSRect contentRectForFrameRect(NSRect frameRect, NSWindowStyleMask style);

  NSInteger windowNumber() const { return windowNumber_; }
  NSWindowStyleMask styleMask() const { return styleMask_; }

  NSRect frame() const { return frame_; }
  // Posts did-move when the origin changes, did-resize when the size does and
  // did-change-backing-properties when the window lands on a screen of
  // another scale, after telling every view of it. Child windows move along
  // by the same offset.
  void setFrame(NSRect frame, bool display);
  void setFrameOrigin(NSPoint origin);
  NSRect contentRectForFrameRect(NSRect frameRect) const;

  std::shared_ptr<NSView> contentView() const { return contentView_; }
  void setContentView(const std::shared_ptr<NSView> &view);
  // The root of the window's view tree (the content view's superview).
  std::shared_ptr<NSView> rootView() const { return rootView_; }

  std::shared_ptr<NSButton> standardWindowButton(NSWindowButton button) const;

  bool hasShadow() const { return hasShadow_; }
  void setHasShadow(bool hasShadow);
  void invalidateShadow();

  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque);
  std::shared_ptr<NSColor> backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const std::shared_ptr<NSColor> &color);
  bool titlebarAppearsTransparent() const { return titlebarAppearsTransparent_; }
  void setTitlebarAppearsTransparent(bool transparent);

  NSSize contentMinSize() const { return contentMinSize_; }
  void setContentMinSize(NSSize size);
  // Zooms as a click on the zoom button would; nothing without that button
  // or on a window that cannot be resized.
  void performZoom(const NSObjectRef &sender);
  void zoom(const NSObjectRef &sender);
  bool isZoomed() const;

  NSWindowLevel level() const { return level_; }
  void setLevel(NSWindowLevel level);
  CGFloat alphaValue() const { return alphaValue_; }
  void setAlphaValue(CGFloat alpha);
  bool ignoresMouseEvents() const { return ignoresMouseEvents_; }
  void setIgnoresMouseEvents(bool ignores) { ignoresMouseEvents_ = ignores; }
  NSWindowAnimationBehavior animationBehavior() const { return animationBehavior_; }
  void setAnimationBehavior(NSWindowAnimationBehavior b) { animationBehavior_ = b; }
  // On the platform close releases such a window once. Here windows live by
  // shared ownership: whoever holds a window keeps it, so the flag is kept
  // for callers that set and read it and changes nothing on close.
  bool isReleasedWhenClosed() const { return releasedWhenClosed_; }
  void setReleasedWhenClosed(bool released) { releasedWhenClosed_ = released; }

  // The parent holds its children; a child stays directly above or below its
  // parent in the screen order and moves with it.
  void addChildWindow(const std::shared_ptr<NSWindow> &child, NSWindowOrderingMode place);
  void removeChildWindow(const std::shared_ptr<NSWindow> &child);
  const std::vector<std::shared_ptr<NSWindow>> &childWindows() const { return childWindows_; }
  std::shared_ptr<NSWindow> parentWindow() const { return parentWindow_.lock(); }

  // Setting a property through the animator animates it in the current
  // animation context.
  std::shared_ptr<NSWindowAnimator> animator();

  std::shared_ptr<NSScreen> screen() const;
  CGFloat backingScaleFactor() const;

  bool isVisible() const;
  virtual bool canBecomeKeyWindow() const;
  virtual bool canBecomeMainWindow() const;
  bool isKeyWindow() const;
  bool isMainWindow() const;
  void makeKeyWindow();
  void makeMainWindow();
  void makeKeyAndOrderFront(const NSObjectRef &sender);
  void orderFront(const NSObjectRef &sender);
  void orderOut(const NSObjectRef &sender);
  // Posts will-close, leaves its parent and the screen.
  void close();

  // A mouse-down goes to the view the root view's hit test finds; the drags
  // and the mouse-up that follow go to that same view.
  void sendEvent(const std::shared_ptr<NSEvent> &event);
  // Moves the window with the mouse from the mouse-down event on: tracks the
  // drag events in the event-tracking run-loop mode until the mouse goes up.
  void performWindowDragWithEvent(const std::shared_ptr<NSEvent> &event);

  // Runs the layout pass of every view that asked for one.
  void layoutIfNeeded();

  std::shared_ptr<NSResponder> nextResponder() const override { return nullptr; }

private:
  friend class NSView;
  friend class NSThemeFrame;
  friend int platform::testing::shadowInvalidationCount(const NSWindow &window);
  friend void platform::orderWindow(NSWindow &, NSWindowOrderingMode, const NSWindow *);
  void installTitlebar();
  void layoutTitlebar();
  // Called when a view of this window asks for layout: the pass runs before
  // the run loop next waits.
  void setViewsNeedLayout();

  NSInteger windowNumber_ = 0;
  NSWindowStyleMask styleMask_ = NSWindowStyleMaskBorderless;
  NSRect frame_{};
  std::shared_ptr<NSView> rootView_;
  std::shared_ptr<NSView> contentView_;
  std::shared_ptr<NSView> titlebarContainer_;
  std::shared_ptr<NSView> titlebarView_;
  std::array<std::shared_ptr<NSButton>, 3> buttons_;
  bool hasShadow_ = true;
  int shadowInvalidations_ = 0;
  bool opaque_ = true;
  std::shared_ptr<NSColor> backgroundColor_;
  bool titlebarAppearsTransparent_ = false;
  NSSize contentMinSize_{};
  std::optional<NSRect> userFrame_;
  NSWindowLevel level_ = NSNormalWindowLevel;
  CGFloat alphaValue_ = 1;
  bool ignoresMouseEvents_ = false;
  NSWindowAnimationBehavior animationBehavior_ = NSWindowAnimationBehaviorDefault;
  bool releasedWhenClosed_ = true;
  bool layoutScheduled_ = false;
  std::vector<std::shared_ptr<NSWindow>> childWindows_;
  std::weak_ptr<NSWindow> parentWindow_;
  // Where this window sits relative to its parent, while it has one.
  NSWindowOrderingMode orderingInParent_ = NSWindowAbove;
  std::weak_ptr<NSView> mouseDownView_;
};
