#include "appkit/NSWindow.h"

#include "ProcessState.h"
#include "appkit/NSApplication.h"
#include "appkit/NSColor.h"
#include "appkit/NSControl.h"
#include "appkit/NSEvent.h"
#include "appkit/NSScreen.h"
#include "appkit/NSWindowAnimator.h"
#include "dispatch/DispatchCallables.h"
#include "foundation/NSString.h"
#include "foundation/NSThread.h"
#include "objc/Methods.h"
#include "testing/Defaults.h"

#include <algorithm>
#include <cmath>

namespace platform {
const NSNotificationName NSWindowDidMoveNotification = "NSWindowDidMoveNotification";
const NSNotificationName NSWindowDidResizeNotification = "NSWindowDidResizeNotification";
const NSNotificationName NSWindowDidChangeBackingPropertiesNotification =
    "NSWindowDidChangeBackingPropertiesNotification";
const NSNotificationName NSWindowWillCloseNotification = "NSWindowWillCloseNotification";
} // namespace platform

// The platform's notification name objects.
extern "C" {
extern id const NSWindowDidMoveNotification;
extern id const NSWindowDidResizeNotification;
extern id const NSWindowDidChangeBackingPropertiesNotification;
extern id const NSWindowWillCloseNotification;
extern id const NSWindowDidChangeOcclusionStateNotification;
extern id const NSWindowDidMiniaturizeNotification;
extern id const NSWindowDidDeminiaturizeNotification;
id const NSWindowDidMoveNotification =
    platform::constantString(platform::NSWindowDidMoveNotification);
id const NSWindowDidResizeNotification =
    platform::constantString(platform::NSWindowDidResizeNotification);
id const NSWindowDidChangeBackingPropertiesNotification =
    platform::constantString(platform::NSWindowDidChangeBackingPropertiesNotification);
id const NSWindowWillCloseNotification =
    platform::constantString(platform::NSWindowWillCloseNotification);
id const NSWindowDidChangeOcclusionStateNotification =
    platform::constantString("NSWindowDidChangeOcclusionStateNotification");
id const NSWindowDidMiniaturizeNotification =
    platform::constantString("NSWindowDidMiniaturizeNotification");
id const NSWindowDidDeminiaturizeNotification =
    platform::constantString("NSWindowDidDeminiaturizeNotification");
}

namespace {
using namespace platform::testing;

bool isTitled(NSWindowStyleMask style) { return style & NSWindowStyleMaskTitled; }

// The stand-in's bound on frames (not the platform's): finite, each side at
// most kMaxWindowSide.
NSRect boundedFrame(NSRect frame) {
  auto finite = [](CGFloat v) { return std::isfinite(v) ? v : 0; };
  auto side = [](CGFloat v) { return v > 0 ? std::min(v, kMaxWindowSide) : 0; };
  return {{finite(frame.origin.x), finite(frame.origin.y)},
          {side(frame.size.width), side(frame.size.height)}};
}

// As a message, so views of classes made at run time hear it too.
void tellBackingChanged(NSView &view) {
  platform::sendMessage(view, "viewDidChangeBackingProperties");
  auto subviews = view.subviews();
  for (auto &subview : subviews)
    tellBackingChanged(*subview);
}
} // namespace

NSRect NSWindow::frameRectForContentRect(NSRect contentRect, NSWindowStyleMask style) {
  if (isTitled(style))
    contentRect.size.height += kTitlebarHeight;
  return contentRect;
}

NSRect NSWindow::contentRectForFrameRect(NSRect frameRect, NSWindowStyleMask style) {
  if (isTitled(style))
    frameRect.size.height = std::max<CGFloat>(frameRect.size.height - kTitlebarHeight, 0);
  return frameRect;
}

NSRect NSWindow::contentRectForFrameRect(NSRect frameRect) const {
  return contentRectForFrameRect(frameRect, styleMask_);
}

std::shared_ptr<NSWindow> NSWindow::initWithContentRect(NSRect contentRect, NSWindowStyleMask style,
                                                        NSBackingStoreType, bool) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow initWithContentRect:styleMask:backing:defer:]");
  auto &windows = platform::state().windows;
  windowNumber_ = windows.nextNumber++;
  styleMask_ = style;
  frame_ = boundedFrame(frameRectForContentRect(contentRect, style));
  backgroundColor_ = NSColor::windowBackgroundColor();

  rootView_ = alloc<NSThemeFrame>()->initWithFrame({{0, 0}, frame_.size});
  rootView_->setWindowRecursively(self<NSWindow>());
  auto content = alloc<NSView>()->initWithFrame({{0, 0}, contentRect.size});
  setContentView(content);
  if (isTitled(style))
    installTitlebar();

  windows.add(self<NSWindow>());
  return self<NSWindow>();
}

namespace {
NSRect titlebarContainerFrame(NSSize windowSize) {
  return {{0, windowSize.height - kTitlebarHeight}, {windowSize.width, kTitlebarHeight}};
}

NSRect standardButtonFrame(int index) {
  return {{kFirstWindowButtonX + index * (kWindowButtonWidth + kWindowButtonGap),
           (kTitlebarHeight - kWindowButtonHeight) / 2},
          {kWindowButtonWidth, kWindowButtonHeight}};
}
} // namespace

void NSWindow::installTitlebar() {
  NSSize size = frame_.size;
  titlebarContainer_ =
      alloc<NSTitlebarContainerView>()->initWithFrame(titlebarContainerFrame(size));
  titlebarContainer_->setAutoresizingMask(NSViewWidthSizable | NSViewMinYMargin);
  titlebarView_ = alloc<NSTitlebarView>()->initWithFrame({{0, 0}, {size.width, kTitlebarHeight}});
  titlebarView_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  titlebarContainer_->addSubview(titlebarView_);

  const NSWindowStyleMask enabling[3] = {NSWindowStyleMaskClosable, NSWindowStyleMaskMiniaturizable,
                                         NSWindowStyleMaskResizable};
  for (int i = 0; i < 3; ++i) {
    auto button = std::static_pointer_cast<NSButton>(
        alloc<NSButton>()->initWithFrame(standardButtonFrame(i)));
    button->setAutoresizingMask(NSViewMaxXMargin | NSViewMinYMargin);
    button->setEnabled(styleMask_ & enabling[i]);
    titlebarView_->addSubview(button);
    buttons_[i] = button;
  }
  rootView_->addSubview(titlebarContainer_);
}

void NSWindow::layoutTitlebar() {
  if (!titlebarContainer_ || titlebarContainer_->superview() != rootView_)
    return;
  NSSize size = frame_.size;
  titlebarContainer_->setFrame(titlebarContainerFrame(size));
  if (titlebarView_->superview() != titlebarContainer_)
    return;
  titlebarView_->setFrame({{0, 0}, {size.width, kTitlebarHeight}});
  for (int i = 0; i < 3; ++i)
    if (buttons_[i]->superview() == titlebarView_)
      buttons_[i]->setFrame(standardButtonFrame(i));
}

void NSThemeFrame::layout() {
  if (auto w = window())
    w->layoutTitlebar();
}

std::shared_ptr<NSButton> NSWindow::standardWindowButton(NSWindowButton button) const {
  return button < buttons_.size() ? buttons_[button] : nullptr;
}

void NSWindow::setContentView(const std::shared_ptr<NSView> &view) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow setContentView:]");
  if (view == contentView_)
    return;
  if (contentView_)
    contentView_->removeFromSuperview();
  contentView_ = view;
  if (!view)
    return;
  // The platform sizes a new content view to the window's content area.
  NSRect content = contentRectForFrameRect(frame_);
  view->setFrame({{0, 0}, content.size});
  view->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  rootView_->addSubview(view, NSWindowBelow, nullptr);
}

void NSWindow::setFrame(NSRect frame, bool) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow setFrame:display:]");
  auto keep = self<NSWindow>();
  NSRect old = frame_;
  CGFloat oldScale = backingScaleFactor();
  frame = boundedFrame(frame);
  frame_ = frame;
  rootView_->setFrame({{0, 0}, frame.size});
  bool moved = frame.origin != old.origin;
  if (moved) {
    auto children = childWindows_;
    for (auto &child : children) {
      NSPoint origin = child->frame().origin;
      child->setFrameOrigin(
          {origin.x + frame.origin.x - old.origin.x, origin.y + frame.origin.y - old.origin.y});
    }
  }
  auto center = NSNotificationCenter::defaultCenter();
  if (moved)
    center->postNotificationName(platform::NSWindowDidMoveNotification, keep);
  if (frame.size != old.size)
    center->postNotificationName(platform::NSWindowDidResizeNotification, keep);
  if (backingScaleFactor() != oldScale) {
    tellBackingChanged(*rootView_);
    center->postNotificationName(platform::NSWindowDidChangeBackingPropertiesNotification, keep);
  }
}

void NSWindow::setFrameOrigin(NSPoint origin) { setFrame({origin, frame_.size}, true); }

void NSWindow::setHasShadow(bool hasShadow) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow setHasShadow:]");
  hasShadow_ = hasShadow;
}

void NSWindow::invalidateShadow() {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow invalidateShadow]");
  ++shadowInvalidations_;
}

void NSWindow::setOpaque(bool opaque) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow setOpaque:]");
  opaque_ = opaque;
}

void NSWindow::setBackgroundColor(const std::shared_ptr<NSColor> &color) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow setBackgroundColor:]");
  backgroundColor_ = color ? color : NSColor::windowBackgroundColor();
}

void NSWindow::setTitlebarAppearsTransparent(bool transparent) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow setTitlebarAppearsTransparent:]");
  titlebarAppearsTransparent_ = transparent;
}

void NSWindow::setContentMinSize(NSSize size) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow setContentMinSize:]");
  contentMinSize_ = size;
}

void NSWindow::performZoom(const NSObjectRef &sender) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow performZoom:]");
  if (!standardWindowButton(NSWindowZoomButton) || !(styleMask_ & NSWindowStyleMaskResizable))
    return;
  zoom(sender);
}

// The platform allows a few points of slack and asks the delegate for the
// standard frame; with no delegates here, the standard frame is the screen's
// visible frame and only a window zoomed by zoom: matches it exactly.
bool NSWindow::isZoomed() const {
  auto target = screen() ? screen() : NSScreen::mainScreen();
  return frame_ == target->visibleFrame();
}

void NSWindow::zoom(const NSObjectRef &) {
  auto target = screen() ? screen() : NSScreen::mainScreen();
  if (isZoomed()) {
    if (userFrame_)
      setFrame(*userFrame_, true);
    return;
  }
  userFrame_ = frame_;
  setFrame(target->visibleFrame(), true);
}

void NSWindow::setLevel(NSWindowLevel level) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow setLevel:]");
  level_ = level;
  if (isVisible())
    platform::orderWindow(*this, NSWindowAbove, nullptr);
}

void NSWindow::setAlphaValue(CGFloat alpha) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow setAlphaValue:]");
  alphaValue_ = alpha;
}

std::shared_ptr<NSScreen> NSWindow::screen() const {
  std::shared_ptr<NSScreen> best;
  CGFloat bestArea = 0;
  for (auto &screen : NSScreen::screens()) {
    CGRect overlap = CGRectIntersection(frame_, screen->frame());
    CGFloat area = CGRectIsNull(overlap) ? 0 : overlap.size.width * overlap.size.height;
    if (area > bestArea) {
      best = screen;
      bestArea = area;
    }
  }
  return best;
}

CGFloat NSWindow::backingScaleFactor() const {
  auto onScreen = screen();
  return (onScreen ? onScreen : NSScreen::mainScreen())->backingScaleFactor();
}

bool NSWindow::isVisible() const { return platform::isOnScreen(*this); }

bool NSWindow::canBecomeKeyWindow() const { return isTitled(styleMask_); }

bool NSWindow::canBecomeMainWindow() const { return isTitled(styleMask_); }

bool NSWindow::isKeyWindow() const { return platform::state().windows.key.lock().get() == this; }

bool NSWindow::isMainWindow() const { return platform::state().windows.main.lock().get() == this; }

void NSWindow::makeKeyWindow() {
  if (canBecomeKeyWindow())
    platform::state().windows.key = self<NSWindow>();
}

void NSWindow::makeMainWindow() {
  if (canBecomeMainWindow())
    platform::state().windows.main = self<NSWindow>();
}

void NSWindow::makeKeyAndOrderFront(const NSObjectRef &sender) {
  orderFront(sender);
  makeKeyWindow();
  makeMainWindow();
}

void NSWindow::orderFront(const NSObjectRef &) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow orderFront:]");
  platform::orderWindow(*this, NSWindowAbove, nullptr);
}

void NSWindow::orderOut(const NSObjectRef &) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow orderOut:]");
  platform::orderWindow(*this, NSWindowOut, nullptr);
}

void NSWindow::close() {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow close]");
  auto keep = self<NSWindow>();
  NSNotificationCenter::defaultCenter()->postNotificationName(
      platform::NSWindowWillCloseNotification, keep);
  if (auto parent = parentWindow())
    parent->removeChildWindow(keep);
  orderOut(nullptr);
}

void NSWindow::addChildWindow(const std::shared_ptr<NSWindow> &child, NSWindowOrderingMode place) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow addChildWindow:ordered:]");
  if (!child || child.get() == this || place == NSWindowOut)
    return;
  if (auto former = child->parentWindow(); former && former.get() != this)
    former->removeChildWindow(child);
  if (std::find(childWindows_.begin(), childWindows_.end(), child) == childWindows_.end())
    childWindows_.push_back(child);
  child->parentWindow_ = self<NSWindow>();
  child->orderingInParent_ = place;
  // A child of a window on screen is shown with it at once.
  if (isVisible())
    platform::orderWindow(*child, place, this);
}

void NSWindow::removeChildWindow(const std::shared_ptr<NSWindow> &child) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow removeChildWindow:]");
  if (!child || child->parentWindow().get() != this)
    return;
  auto keep = child;
  std::erase(childWindows_, child);
  child->parentWindow_.reset();
}

std::shared_ptr<NSWindowAnimator> NSWindow::animator() {
  return alloc<NSWindowAnimator>(self<NSWindow>());
}

void NSWindow::sendEvent(const std::shared_ptr<NSEvent> &event) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow sendEvent:]");
  if (!event)
    return;
  auto keep = self<NSWindow>();
  // The view may be of a class made at run time: it hears the event as a
  // message.
  id object = event->objcObject();
  switch (event->type()) {
  case NSEventTypeLeftMouseDown: {
    auto view = rootView_->hitTest(event->locationInWindow());
    mouseDownView_ = view;
    if (view)
      platform::sendMessage(*view, "mouseDown:", object);
    break;
  }
  case NSEventTypeLeftMouseDragged:
    if (auto view = mouseDownView_.lock())
      platform::sendMessage(*view, "mouseDragged:", object);
    break;
  case NSEventTypeLeftMouseUp:
    if (auto view = mouseDownView_.lock())
      platform::sendMessage(*view, "mouseUp:", object);
    mouseDownView_.reset();
    break;
  }
}

void NSWindow::performWindowDragWithEvent(const std::shared_ptr<NSEvent> &event) {
  NS_REQUIRES_MAIN_THREAD("-[NSWindow performWindowDragWithEvent:]");
  if (!event || !platform::NSApp)
    return;
  auto keep = self<NSWindow>();
  NSPoint start = event->locationOnScreen();
  NSPoint origin = frame_.origin;
  for (;;) {
    auto next = platform::NSApp->nextEventMatchingMask(
        NSEventMaskLeftMouseDragged | NSEventMaskLeftMouseUp, NSDate::distantFuture(),
        platform::NSEventTrackingRunLoopMode, true);
    if (!next)
      break;
    NSPoint at = next->locationOnScreen();
    setFrameOrigin({origin.x + at.x - start.x, origin.y + at.y - start.y});
    if (next->type() == NSEventTypeLeftMouseUp)
      break;
  }
  // The drag consumed the rest of the gesture, the mouse-up included.
  mouseDownView_.reset();
}

void NSWindow::setViewsNeedLayout() {
  if (layoutScheduled_)
    return;
  layoutScheduled_ = true;
  std::weak_ptr<NSWindow> weak = self<NSWindow>();
  platform::dispatchAsync(dispatch_get_main_queue(), [weak] {
    if (auto window = weak.lock())
      window->layoutIfNeeded();
  });
}

void NSWindow::layoutIfNeeded() {
  layoutScheduled_ = false;
  rootView_->layoutSubtreeIfNeeded();
}

int platform::testing::shadowInvalidationCount(const NSWindow &window) {
  return window.shadowInvalidations_;
}

namespace {
// Where the class's C++ interface overloads a name, the messages pick one.
constexpr NSRect (*frameRectForContentRectWithStyle)(NSRect, NSWindowStyleMask) =
    &NSWindow::frameRectForContentRect;
constexpr NSRect (*contentRectForFrameRectWithStyle)(NSRect, NSWindowStyleMask) =
    &NSWindow::contentRectForFrameRect;
constexpr NSRect (NSWindow::*contentRectForFrameRectOfWindow)(NSRect) const =
    &NSWindow::contentRectForFrameRect;
} // namespace

NS_IMPLEMENT_CLASS(NSWindow, NSResponder) {
  using namespace platform;
  initMethod<&NSWindow::initWithContentRect>(cls, "initWithContentRect:styleMask:backing:defer:");
  classMethod<frameRectForContentRectWithStyle>(cls, "frameRectForContentRect:styleMask:");
  classMethod<contentRectForFrameRectWithStyle>(cls, "contentRectForFrameRect:styleMask:");
  method<contentRectForFrameRectOfWindow>(cls, "contentRectForFrameRect:");
  method<&NSWindow::windowNumber>(cls, "windowNumber");
  method<&NSWindow::styleMask>(cls, "styleMask");
  method<&NSWindow::frame>(cls, "frame");
  method<&NSWindow::setFrame>(cls, "setFrame:display:");
  method<&NSWindow::setFrameOrigin>(cls, "setFrameOrigin:");
  method<&NSWindow::contentView>(cls, "contentView");
  method<&NSWindow::setContentView>(cls, "setContentView:");
  method<&NSWindow::standardWindowButton>(cls, "standardWindowButton:");
  method<&NSWindow::hasShadow>(cls, "hasShadow");
  method<&NSWindow::setHasShadow>(cls, "setHasShadow:");
  method<&NSWindow::invalidateShadow>(cls, "invalidateShadow");
  method<&NSWindow::isOpaque>(cls, "isOpaque");
  method<&NSWindow::setOpaque>(cls, "setOpaque:");
  method<&NSWindow::backgroundColor>(cls, "backgroundColor");
  method<&NSWindow::setBackgroundColor>(cls, "setBackgroundColor:");
  method<&NSWindow::titlebarAppearsTransparent>(cls, "titlebarAppearsTransparent");
  method<&NSWindow::setTitlebarAppearsTransparent>(cls, "setTitlebarAppearsTransparent:");
  method<&NSWindow::contentMinSize>(cls, "contentMinSize");
  method<&NSWindow::setContentMinSize>(cls, "setContentMinSize:");
  method<&NSWindow::performZoom>(cls, "performZoom:");
  method<&NSWindow::zoom>(cls, "zoom:");
  method<&NSWindow::isZoomed>(cls, "isZoomed");
  method<&NSWindow::level>(cls, "level");
  method<&NSWindow::setLevel>(cls, "setLevel:");
  method<&NSWindow::alphaValue>(cls, "alphaValue");
  method<&NSWindow::setAlphaValue>(cls, "setAlphaValue:");
  method<&NSWindow::ignoresMouseEvents>(cls, "ignoresMouseEvents");
  method<&NSWindow::setIgnoresMouseEvents>(cls, "setIgnoresMouseEvents:");
  method<&NSWindow::animationBehavior>(cls, "animationBehavior");
  method<&NSWindow::setAnimationBehavior>(cls, "setAnimationBehavior:");
  method<&NSWindow::isReleasedWhenClosed>(cls, "isReleasedWhenClosed");
  method<&NSWindow::setReleasedWhenClosed>(cls, "setReleasedWhenClosed:");
  method<&NSWindow::addChildWindow>(cls, "addChildWindow:ordered:");
  method<&NSWindow::removeChildWindow>(cls, "removeChildWindow:");
  method<&NSWindow::childWindows>(cls, "childWindows");
  method<&NSWindow::parentWindow>(cls, "parentWindow");
  method<&NSWindow::animator>(cls, "animator");
  method<&NSWindow::screen>(cls, "screen");
  method<&NSWindow::backingScaleFactor>(cls, "backingScaleFactor");
  method<&NSWindow::isVisible>(cls, "isVisible");
  method<&NSWindow::canBecomeKeyWindow>(cls, "canBecomeKeyWindow");
  method<&NSWindow::canBecomeMainWindow>(cls, "canBecomeMainWindow");
  method<&NSWindow::isKeyWindow>(cls, "isKeyWindow");
  method<&NSWindow::isMainWindow>(cls, "isMainWindow");
  method<&NSWindow::makeKeyWindow>(cls, "makeKeyWindow");
  method<&NSWindow::makeMainWindow>(cls, "makeMainWindow");
  method<&NSWindow::makeKeyAndOrderFront>(cls, "makeKeyAndOrderFront:");
  method<&NSWindow::orderFront>(cls, "orderFront:");
  method<&NSWindow::orderOut>(cls, "orderOut:");
  method<&NSWindow::close>(cls, "close");
  method<&NSWindow::sendEvent>(cls, "sendEvent:");
  method<&NSWindow::performWindowDragWithEvent>(cls, "performWindowDragWithEvent:");
  method<&NSWindow::layoutIfNeeded>(cls, "layoutIfNeeded");
}
NS_IMPLEMENT_CLASS(NSThemeFrame, NSView) {}
NS_IMPLEMENT_CLASS(NSTitlebarContainerView, NSView) {}
NS_IMPLEMENT_CLASS(NSTitlebarView, NSView) {}
