#pragma once

#include "appkit/NSEvent.h"
#include "appkit/NSResponder.h"
#include "appkit/NSView.h"
#include "appkit/WindowOrdering.h"
#include "foundation/CGGeometry.h"
#include "foundation/NSNotificationCenter.h"
#include "testing/Defaults.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSAppearance;
class NSButton;
class NSColor;
class NSScreen;
class NSWindow;
class NSToolbarFullScreenWindow;
class NSWindowAnimator;

// The notification names as the stand-in's C++ side holds them; the
// platform's string objects of the same names have C linkage.
namespace platform {
extern const NSNotificationName NSWindowDidMoveNotification;
extern const NSNotificationName NSWindowDidResizeNotification;
extern const NSNotificationName NSWindowDidChangeBackingPropertiesNotification;
extern const NSNotificationName NSWindowWillCloseNotification;
extern const NSNotificationName NSWindowDidChangeScreenNotification;
extern const NSNotificationName NSWindowDidBecomeKeyNotification;
extern const NSNotificationName NSWindowDidResignKeyNotification;
extern const NSNotificationName NSWindowDidBecomeMainNotification;
extern const NSNotificationName NSWindowDidResignMainNotification;
extern const NSNotificationName NSWindowDidChangeOcclusionStateNotification;
extern const NSNotificationName NSWindowWillEnterFullScreenNotification;
extern const NSNotificationName NSWindowDidEnterFullScreenNotification;
extern const NSNotificationName NSWindowWillExitFullScreenNotification;
extern const NSNotificationName NSWindowDidExitFullScreenNotification;
extern const NSNotificationName NSWindowWillMiniaturizeNotification;
extern const NSNotificationName NSWindowDidMiniaturizeNotification;
extern const NSNotificationName NSWindowDidDeminiaturizeNotification;
extern const NSNotificationName NSWindowWillStartLiveResizeNotification;
extern const NSNotificationName NSWindowDidEndLiveResizeNotification;
} // namespace platform

namespace platform {
void updateOcclusionStates();
// What AppKit does on resize, key and main changes and full screen: each
// standard button enabled for what the window can do now.
void updateStandardButtonsEnabled(NSWindow &window);
// The window server, where there is one, hears each invalidateShadow as it
// is sent.
using ShadowRecorder = void (*)(const NSWindow &window);
void setShadowRecorder(ShadowRecorder recorder);
} // namespace platform
namespace platform::testing {
int shadowInvalidationCount(const NSWindow &window);
struct ScreenSetup;
void setScreens(const std::vector<ScreenSetup> &screens);
void setBackingScaleFactor(NSScreen &screen, CGFloat scale);
void reuseWindowNumber(NSWindow &closed);
void removeStandardButton(NSWindow &window, int button);
} // namespace platform::testing

using NSWindowStyleMask = NSUInteger;
inline constexpr NSWindowStyleMask NSWindowStyleMaskBorderless = 0;
inline constexpr NSWindowStyleMask NSWindowStyleMaskTitled = 1 << 0;
inline constexpr NSWindowStyleMask NSWindowStyleMaskClosable = 1 << 1;
inline constexpr NSWindowStyleMask NSWindowStyleMaskMiniaturizable = 1 << 2;
inline constexpr NSWindowStyleMask NSWindowStyleMaskResizable = 1 << 3;
inline constexpr NSWindowStyleMask NSWindowStyleMaskFullScreen = 1 << 14;
inline constexpr NSWindowStyleMask NSWindowStyleMaskFullSizeContentView = 1 << 15;

enum NSWindowTitleVisibility : NSInteger {
  NSWindowTitleVisible = 0,
  NSWindowTitleHidden = 1,
};

using NSWindowOcclusionState = NSUInteger;
inline constexpr NSWindowOcclusionState NSWindowOcclusionStateVisible = 1 << 1;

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

using NSWindowCollectionBehavior = NSUInteger;
inline constexpr NSWindowCollectionBehavior NSWindowCollectionBehaviorDefault = 0;
inline constexpr NSWindowCollectionBehavior NSWindowCollectionBehaviorCanJoinAllSpaces = 1 << 0;
inline constexpr NSWindowCollectionBehavior NSWindowCollectionBehaviorTransient = 1 << 3;
inline constexpr NSWindowCollectionBehavior NSWindowCollectionBehaviorIgnoresCycle = 1 << 6;
inline constexpr NSWindowCollectionBehavior NSWindowCollectionBehaviorFullScreenAuxiliary = 1 << 8;
inline constexpr NSWindowCollectionBehavior NSWindowCollectionBehaviorFullScreenNone = 1 << 9;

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
// Its layout pass puts the title bar back to its own layout.
class NSThemeFrame : public NSView {
  NS_CLASS(NSThemeFrame, NSView)

public:
  void layout() override;
  // Where the content runs under the title bar, the title bar's controls
  // take their points, then the content's views; the title bar has the rest.
  std::shared_ptr<NSView> hitTest(NSPoint point) override;
};

class NSTitlebarContainerView : public NSView {
  NS_CLASS(NSTitlebarContainerView, NSView)
};

// A mouse-down on the title bar drags the window, also the first click in
// an inactive window; a double-click does what the user chose in the
// system's settings (AppleActionOnDoubleClick): zoom (the default), fill the
// screen's visible frame (a resizable window), minimise or nothing.
class NSTitlebarView : public NSView {
  NS_CLASS(NSTitlebarView, NSView)

public:
  void mouseDown(const std::shared_ptr<NSEvent> &event) override;
  bool acceptsFirstMouse(const std::shared_ptr<NSEvent> &) override { return true; }

  // The buttons show their glyphs while the mouse is in the group's tracking
  // area: the buttons shown, where they were when the area was last
  // computed (here and at the title bar's own layouts). A button moved since
  // moves no hover with it.
  void updateTrackingAreas() override;
  // The mouse moved to a point in the window's coordinates.
  void mouseMovedTo(NSPoint inWindow);
  bool showsButtonGlyphs() const { return mouseInside_; }

private:
  NSRect buttonGroupArea_{};
  bool mouseInside_ = false;
};

class NSWindow : public NSResponder {
  NS_CLASS(NSWindow, NSResponder)

public:
  // With defer, the window device, and with it the window number, comes
  // when the window is first ordered in.
  virtual std::shared_ptr<NSWindow> initWithContentRect(NSRect contentRect, NSWindowStyleMask style,
                                                        NSBackingStoreType backing, bool defer);

  static NSRect frameRectForContentRect(NSRect contentRect, NSWindowStyleMask style);
  static NSRect contentRectForFrameRect(NSRect frameRect, NSWindowStyleMask style);

  // 0 or less while the window has no window device.
  NSInteger windowNumber() const { return windowNumber_; }
  NSWindowStyleMask styleMask() const { return styleMask_; }
  // Re-lays out the frame's views for the new style: the title bar comes or
  // goes with the titled style, the content view takes the new content area
  // and the buttons' enabling follows the style.
  // The title bar is laid out again in the next layout pass, as after a
  // new title or a change of the frame's size.
  void setStyleMask(NSWindowStyleMask style);

  const std::string &title() const { return title_; }
  // A new title has the title bar laid out again in the next layout pass.
  void setTitle(std::string title);
  NSWindowTitleVisibility titleVisibility() const { return titleVisibility_; }
  void setTitleVisibility(NSWindowTitleVisibility visibility);

  NSRect frame() const { return frame_; }
  // Posts did-move when the origin changes, did-resize when the size does and
  // did-change-backing-properties when the window lands on a screen of
  // another scale. Child windows move along by the same offset.
  void setFrame(NSRect frame, bool display);
  void setFrameOrigin(NSPoint origin);
  NSRect contentRectForFrameRect(NSRect frameRect) const;
  NSRect frameRectForContentRect(NSRect contentRect) const;
  // Resizes the window around a content area of that size, its top-left
  // corner staying where it is.
  void setContentSize(NSSize size);
  // The part of the content view no title bar lies over, in window
  // coordinates: smaller than the content view for a full-size content view.
  NSRect contentLayoutRect() const;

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

  // nil follows the application's appearance.
  std::shared_ptr<NSAppearance> appearance() const { return appearance_; }
  void setAppearance(const std::shared_ptr<NSAppearance> &appearance);
  std::shared_ptr<NSAppearance> effectiveAppearance() const;

  NSSize contentMinSize() const { return contentMinSize_; }
  void setContentMinSize(NSSize size);
  // Zooms as an Option-click on the zoom button would; nothing without that
  // button or on a window that cannot be resized. The zoom's animation draws
  // each of its steps.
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
  // Kept as set: there are no Spaces, Mission Control or window cycle here
  // for it to change, and a child window already follows its parent into
  // full screen.
  NSWindowCollectionBehavior collectionBehavior() const { return collectionBehavior_; }
  void setCollectionBehavior(NSWindowCollectionBehavior behavior) {
    collectionBehavior_ = behavior;
  }
  void setAnimationBehavior(NSWindowAnimationBehavior b) { animationBehavior_ = b; }
  // Close releases such a window once, when +alloc made it.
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
  // Visible while some of the window shows on a screen, as the window server
  // last reported; windows in front cover it where they are opaque. Changes
  // arrive asynchronously on the main thread, each with a notification.
  NSWindowOcclusionState occlusionState() const { return occlusionState_; }
  virtual bool canBecomeKeyWindow() const;
  virtual bool canBecomeMainWindow() const;
  bool isKeyWindow() const;
  bool isMainWindow() const;
  void makeKeyWindow();
  void makeMainWindow();
  void makeKeyAndOrderFront(const NSObjectRef &sender);
  void orderFront(const NSObjectRef &sender);
  void orderOut(const NSObjectRef &sender);
  // Above or below the window of that number, or at the front or back of
  // the level for 0; NSWindowOut takes it off screen.
  void orderWindow(NSWindowOrderingMode place, NSInteger otherWindowNumber);
  // Posts will-close and leaves the screen; a child on screen leaves its
  // parent too.
  void close();
  // As a click on the close or minimise button: nothing without the button.
  void performClose(const NSObjectRef &sender);
  void performMiniaturize(const NSObjectRef &sender);

  // Minimising takes the window and its children off screen into the Dock;
  // the notification that it is done comes when the animation has run.
  void miniaturize(const NSObjectRef &sender);
  void deminiaturize(const NSObjectRef &sender);
  bool isMiniaturized() const { return miniaturized_; }

  // Takes a titled, resizable window into a full-screen space of its screen
  // and back: the style gains NSWindowStyleMaskFullScreen, the frame becomes
  // the screen's, the title bar moves into the toolbar window at the top of
  // the screen and back. Will-notifications come at once,
  // did-notifications when the transition's animation has run; requests
  // during a transition are ignored, as on the platform.
  void toggleFullScreen(const NSObjectRef &sender);

  // While the user drags a resize corner.
  bool inLiveResize() const { return inLiveResize_; }

  // A mouse-down of any button goes to the view the root view's hit test
  // finds; the drags and the mouse-up that follow go to that same view. A
  // scroll-wheel event goes to the view under it; a mouse move to the title
  // bar's hover area. Under a transparent title
  // bar, a left mouse-down on a view that answers mouseDownCanMoveWindow YES
  // is the title bar's.
  void sendEvent(const std::shared_ptr<NSEvent> &event);
  // Moves the window with the mouse from the mouse-down event on: tracks the
  // drag events in the event-tracking run-loop mode until the mouse goes up.
  void performWindowDragWithEvent(const std::shared_ptr<NSEvent> &event);

  // Runs the layout pass of every view that asked for one.
  void layoutIfNeeded();
  // Lays the views out and has the window server draw the window now.
  void display();

  std::shared_ptr<NSResponder> nextResponder() const override { return nullptr; }

private:
  friend class NSView;
  friend class NSThemeFrame;
  friend class NSTitlebarView;
  friend int platform::testing::shadowInvalidationCount(const NSWindow &window);
  friend void platform::orderWindow(NSWindow &, NSWindowOrderingMode, const NSWindow *);
  friend void platform::updateOcclusionStates();
  friend void platform::updateStandardButtonsEnabled(NSWindow &);
  friend void platform::testing::removeStandardButton(NSWindow &, int);
  friend void platform::testing::setScreens(const std::vector<platform::testing::ScreenSetup> &);
  friend void platform::testing::setBackingScaleFactor(NSScreen &, CGFloat);
  friend void platform::testing::reuseWindowNumber(NSWindow &);

  void installTitlebar();
  void removeTitlebar();
  // Full screen takes the title bar into the toolbar window and back.
  void moveTitlebarToToolbarWindow();
  void moveTitlebarBack();
  // The green button: full screen for a plain click of a window that can go
  // there, a zoom with Option.
  void zoomButtonClicked(NSEventModifierFlags modifiers);
  // Titled, resizable and not kept out of full screen by its collection
  // behaviour.
  bool canGoFullScreen() const;
  // The user's choice for a double-click on the title bar.
  void titlebarDoubleClicked();
  void leaveParentOnOrderingOut();
  // The container across the top of the frame, the title bar filling it and
  // each button in its place in the row, whatever moved them.
  void tileTitlebar();
  void fitContentView();
  // The views learn of a new backing scale first, then the observers.
  void backingPropertiesDidChange();
  // Posts the did-notification when the transition's animation has run.
  void finishTransition(double duration, NSNotificationName done);
  // The title bar's part of the frame, where the content runs under it;
  // nil otherwise.
  std::shared_ptr<NSView> titlebarOverContent() const;
  void leftMouseDown(const std::shared_ptr<NSEvent> &event);
  bool startsLiveResize(const NSEvent &mouseDown) const;
  void trackLiveResize(const std::shared_ptr<NSEvent> &mouseDown);
  void setInLiveResize(bool inLiveResize);
  // Called when a view of this window asks for layout: the pass runs before
  // the run loop next waits.
  void setViewsNeedLayout();

  NSInteger windowNumber_ = platform::testing::kNoWindowDeviceNumber;
  NSWindowStyleMask styleMask_ = NSWindowStyleMaskBorderless;
  NSRect frame_{};
  std::string title_;
  NSWindowTitleVisibility titleVisibility_ = NSWindowTitleVisible;
  std::weak_ptr<NSScreen> lastScreen_;
  NSWindowOcclusionState occlusionState_ = 0;
  bool miniaturized_ = false;
  // A full-screen or minimising animation is running.
  bool inTransition_ = false;
  // The frame to return to when leaving full screen.
  NSRect windowedFrame_{};
  bool inLiveResize_ = false;
  std::shared_ptr<NSView> rootView_;
  std::shared_ptr<NSView> contentView_;
  std::shared_ptr<NSView> titlebarContainer_;
  std::shared_ptr<NSView> titlebarView_;
  std::shared_ptr<NSToolbarFullScreenWindow> toolbarWindow_;
  std::array<std::shared_ptr<NSButton>, 3> buttons_;
  bool hasShadow_ = true;
  int shadowInvalidations_ = 0;
  bool opaque_ = true;
  std::shared_ptr<NSColor> backgroundColor_;
  bool titlebarAppearsTransparent_ = false;
  std::shared_ptr<NSAppearance> appearance_;
  NSSize contentMinSize_{};
  std::optional<NSRect> userFrame_;
  NSWindowLevel level_ = NSNormalWindowLevel;
  CGFloat alphaValue_ = 1;
  bool ignoresMouseEvents_ = false;
  NSWindowAnimationBehavior animationBehavior_ = NSWindowAnimationBehaviorDefault;
  NSWindowCollectionBehavior collectionBehavior_ = NSWindowCollectionBehaviorDefault;
  bool releasedWhenClosed_ = true;
  bool layoutScheduled_ = false;
  std::vector<std::shared_ptr<NSWindow>> childWindows_;
  std::weak_ptr<NSWindow> parentWindow_;
  // Where this window sits relative to its parent, while it has one.
  NSWindowOrderingMode orderingInParent_ = NSWindowAbove;
  // The views that took the left, right and other button's mouse-down.
  std::array<std::weak_ptr<NSView>, 3> mouseDownViews_;
};

// In full screen the title bar lives in a window of its own at the top of
// the screen, which slides in while the pointer is there.
class NSToolbarFullScreenWindow : public NSWindow {
  NS_CLASS(NSToolbarFullScreenWindow, NSWindow)
};
