#include "appkit/NSWindow.h"

#include "ProcessState.h"
#include "appkit/NSAppearance.h"
#include "appkit/NSApplication.h"
#include "appkit/NSColor.h"
#include "appkit/NSControl.h"
#include "appkit/NSEvent.h"
#include "appkit/NSScreen.h"
#include "appkit/NSWindowAnimator.h"
#include "appkit/WindowOcclusion.h"
#include "appkit/WindowRoles.h"
#include "appkit/WindowStyles.h"
#include "dispatch/DispatchCallables.h"
#include "foundation/NSString.h"
#include "objc/KeyValueObserving.h"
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
const NSNotificationName NSWindowDidChangeScreenNotification =
    "NSWindowDidChangeScreenNotification";
const NSNotificationName NSWindowWillStartLiveResizeNotification =
    "NSWindowWillStartLiveResizeNotification";
const NSNotificationName NSWindowDidEndLiveResizeNotification =
    "NSWindowDidEndLiveResizeNotification";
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
extern id const NSWindowWillStartLiveResizeNotification;
extern id const NSWindowDidEndLiveResizeNotification;
extern id const NSWindowDidChangeScreenNotification;
id const NSWindowWillStartLiveResizeNotification =
    platform::constantString(platform::NSWindowWillStartLiveResizeNotification);
id const NSWindowDidEndLiveResizeNotification =
    platform::constantString(platform::NSWindowDidEndLiveResizeNotification);
id const NSWindowDidMoveNotification =
    platform::constantString(platform::NSWindowDidMoveNotification);
id const NSWindowDidChangeScreenNotification =
    platform::constantString(platform::NSWindowDidChangeScreenNotification);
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
using platform::isTitled;

// The stand-in's bound on frames (not the platform's): finite, each side at
// most kMaxWindowSide.
NSRect boundedFrame(NSRect frame) {
  auto finite = [](CGFloat v) { return std::isfinite(v) ? v : 0; };
  auto side = [](CGFloat v) { return v > 0 ? std::min(v, kMaxWindowSide) : 0; };
  return {{finite(frame.origin.x), finite(frame.origin.y)},
          {side(frame.size.width), side(frame.size.height)}};
}

// The title bar takes its height off the content unless the content view
// lies under it, or the window is in full screen, where it is in the toolbar
// window.
bool titlebarTakesHeight(NSWindowStyleMask style) {
  return isTitled(style) &&
         !(style & (NSWindowStyleMaskFullSizeContentView | NSWindowStyleMaskFullScreen));
}
} // namespace

NSRect NSWindow::frameRectForContentRect(NSRect contentRect, NSWindowStyleMask style) {
  if (titlebarTakesHeight(style))
    contentRect.size.height += platform::titlebarMetrics().height;
  return contentRect;
}

NSRect NSWindow::contentRectForFrameRect(NSRect frameRect, NSWindowStyleMask style) {
  if (titlebarTakesHeight(style))
    frameRect.size.height =
        std::max<CGFloat>(frameRect.size.height - platform::titlebarMetrics().height, 0);
  return frameRect;
}

NSRect NSWindow::contentRectForFrameRect(NSRect frameRect) const {
  return contentRectForFrameRect(frameRect, styleMask_);
}

NSRect NSWindow::frameRectForContentRect(NSRect contentRect) const {
  return frameRectForContentRect(contentRect, styleMask_);
}

NSRect NSWindow::contentLayoutRect() const {
  NSSize size = contentRectForFrameRect(frame_).size;
  bool under = isTitled(styleMask_) && (styleMask_ & NSWindowStyleMaskFullSizeContentView) &&
               !(styleMask_ & NSWindowStyleMaskFullScreen);
  if (under)
    size.height = std::max<CGFloat>(size.height - platform::titlebarMetrics().height, 0);
  return {{0, 0}, size};
}

void NSWindow::setContentSize(NSSize size) {
  NSSize frameSize = frameRectForContentRect({{0, 0}, size}).size;
  CGFloat top = frame_.origin.y + frame_.size.height;
  setFrame({{frame_.origin.x, top - frameSize.height}, frameSize}, true);
}

std::shared_ptr<NSWindow> NSWindow::initWithContentRect(NSRect contentRect, NSWindowStyleMask style,
                                                        NSBackingStoreType, bool defer) {
  auto &windows = platform::state().windows;
  if (!defer)
    windowNumber_ = windows.takeNumber();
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
  lastScreen_ = screen();
  return self<NSWindow>();
}

void NSWindow::setStyleMask(NSWindowStyleMask style) {
  NSWindowStyleMask old = styleMask_;
  styleMask_ = style;
  // AppKit makes the title bar anew, new buttons and all, when the window
  // becomes titled and when its content goes under the title bar or comes
  // out from under it.
  constexpr NSWindowStyleMask kRebuilt =
      NSWindowStyleMaskTitled | NSWindowStyleMaskFullSizeContentView;
  bool rebuilt = (old ^ style) & kRebuilt;
  if (isTitled(old) && rebuilt)
    removeTitlebar();
  if (isTitled(style) && rebuilt)
    installTitlebar();
  bool titlebarInWindow = titlebarContainer_ && !toolbarWindow_;
  if ((style & NSWindowStyleMaskFullScreen) && titlebarInWindow)
    moveTitlebarToToolbarWindow();
  else if (!(style & NSWindowStyleMaskFullScreen) && (old & NSWindowStyleMaskFullScreen))
    moveTitlebarBack();
  platform::updateStandardButtonsEnabled(*this);
  fitContentView();
  rootView_->setNeedsLayout(true);
  platform::windowGeometryChanged();
  platform::didChangeValueForKey(objcObject(), "styleMask");
}

void NSWindow::setTitle(std::string title) {
  title_ = std::move(title);
  rootView_->setNeedsLayout(true);
}

void NSWindow::setTitleVisibility(NSWindowTitleVisibility visibility) {
  titleVisibility_ = visibility;
}

// The content view always fills the content area. Its wantsLayer stays as
// the application set it (NO unless set), full-size content or not.
void NSWindow::fitContentView() {
  if (!contentView_)
    return;
  contentView_->setFrame({{0, 0}, contentRectForFrameRect(frame_).size});
}

std::shared_ptr<NSButton> NSWindow::standardWindowButton(NSWindowButton button) const {
  return button < buttons_.size() ? buttons_[button] : nullptr;
}

void NSWindow::setContentView(const std::shared_ptr<NSView> &view) {
  if (view == contentView_)
    return;
  if (contentView_)
    contentView_->removeFromSuperview();
  contentView_ = view;
  if (view) {
    // The platform sizes a new content view to the window's content area.
    fitContentView();
    view->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    rootView_->addSubview(view, NSWindowBelow, nullptr);
  }
  platform::didChangeValueForKey(objcObject(), "contentView");
}

// With display, the window is laid out and drawn before this returns.
void NSWindow::setFrame(NSRect frame, bool display) {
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
  platform::windowGeometryChanged();
  if (frame.size != old.size)
    platform::updateStandardButtonsEnabled(*this);
  auto center = NSNotificationCenter::defaultCenter();
  if (moved)
    center->postNotificationName(platform::NSWindowDidMoveNotification, keep);
  if (frame.size != old.size)
    center->postNotificationName(platform::NSWindowDidResizeNotification, keep);
  if (auto now = screen(); now && now != lastScreen_.lock()) {
    lastScreen_ = now;
    center->postNotificationName(platform::NSWindowDidChangeScreenNotification, keep);
  }
  if (backingScaleFactor() != oldScale)
    backingPropertiesDidChange();
  if (display)
    this->display();
}

void NSWindow::backingPropertiesDidChange() {
  auto keep = self<NSWindow>();
  for (auto &view : platform::viewTree(rootView_))
    platform::sendMessage(*view, "viewDidChangeBackingProperties");
  NSNotificationCenter::defaultCenter()->postNotificationName(
      platform::NSWindowDidChangeBackingPropertiesNotification, keep);
}

void NSWindow::setFrameOrigin(NSPoint origin) { setFrame({origin, frame_.size}, true); }

void NSWindow::setHasShadow(bool hasShadow) { hasShadow_ = hasShadow; }

namespace {
platform::ShadowRecorder shadowRecorder = nullptr;
} // namespace

void platform::setShadowRecorder(ShadowRecorder recorder) { shadowRecorder = recorder; }

// The window server makes the shadow from the window's shape now, not when
// it next composites.
void NSWindow::invalidateShadow() {
  ++shadowInvalidations_;
  if (shadowRecorder && windowNumber_ > 0)
    shadowRecorder(*this);
}

void NSWindow::setOpaque(bool opaque) {
  opaque_ = opaque;
  platform::windowGeometryChanged();
  platform::didChangeValueForKey(objcObject(), "opaque");
}

void NSWindow::setBackgroundColor(const std::shared_ptr<NSColor> &color) {
  backgroundColor_ = color ? color : NSColor::windowBackgroundColor();
}

void NSWindow::setTitlebarAppearsTransparent(bool transparent) {
  titlebarAppearsTransparent_ = transparent;
}

void NSWindow::setAppearance(const std::shared_ptr<NSAppearance> &appearance) {
  appearance_ = appearance;
}

std::shared_ptr<NSAppearance> NSWindow::effectiveAppearance() const {
  if (appearance_)
    return appearance_;
  return platform::NSApp ? platform::NSApp->effectiveAppearance() : platform::systemAppearance();
}

void NSWindow::setContentMinSize(NSSize size) { contentMinSize_ = size; }

void NSWindow::setLevel(NSWindowLevel level) {
  level_ = level;
  if (isVisible())
    platform::orderWindow(*this, NSWindowAbove, nullptr);
}

void NSWindow::setAlphaValue(CGFloat alpha) {
  alphaValue_ = alpha;
  platform::windowGeometryChanged();
  platform::didChangeValueForKey(objcObject(), "alphaValue");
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

bool NSWindow::isKeyWindow() const { return platform::keyWindow().get() == this; }

bool NSWindow::isMainWindow() const { return platform::mainWindow().get() == this; }

void NSWindow::makeKeyWindow() {
  if (canBecomeKeyWindow())
    platform::setKeyWindow(self<NSWindow>());
}

void NSWindow::makeMainWindow() {
  if (canBecomeMainWindow())
    platform::setMainWindow(self<NSWindow>());
}

void NSWindow::makeKeyAndOrderFront(const NSObjectRef &sender) {
  orderFront(sender);
  makeKeyWindow();
  makeMainWindow();
}

void NSWindow::orderFront(const NSObjectRef &) {
  platform::orderWindow(*this, NSWindowAbove, nullptr);
}

void NSWindow::orderOut(const NSObjectRef &) {
  leaveParentOnOrderingOut();
  platform::orderWindow(*this, NSWindowOut, nullptr);
}

// A child ordered out leaves its parent first, as the platform documents.
// One already off screen, as while its parent is minimised, is not ordered
// out again, so it stays attached.
void NSWindow::leaveParentOnOrderingOut() {
  auto parent = parentWindow();
  if (parent && platform::isOnScreen(*this))
    parent->removeChildWindow(self<NSWindow>());
}

void NSWindow::orderWindow(NSWindowOrderingMode place, NSInteger otherWindowNumber) {
  std::shared_ptr<NSWindow> other;
  for (auto &weak : platform::state().windows.all)
    if (auto window = weak.lock();
        window && otherWindowNumber > 0 && window->windowNumber() == otherWindowNumber)
      other = window;
  if (other.get() == this)
    other.reset();
  if (other && !other->isVisible())
    return;
  if (place == NSWindowOut)
    leaveParentOnOrderingOut();
  platform::orderWindow(*this, place, other.get());
}

void NSWindow::close() {
  auto keep = self<NSWindow>();
  NSNotificationCenter::defaultCenter()->postNotificationName(
      platform::NSWindowWillCloseNotification, keep);
  orderOut(nullptr);
  // The reference +alloc gave its maker goes. A window made on the C++ side
  // has none: shared references alone hold it, and close leaves them.
  if (releasedWhenClosed_ && allocatedByMessage())
    release();
}

void NSWindow::performClose(const NSObjectRef &) {
  if (standardWindowButton(NSWindowCloseButton) && (styleMask_ & NSWindowStyleMaskClosable))
    close();
}

void NSWindow::performMiniaturize(const NSObjectRef &sender) {
  if (standardWindowButton(NSWindowMiniaturizeButton) &&
      (styleMask_ & NSWindowStyleMaskMiniaturizable))
    miniaturize(sender);
}

void NSWindow::addChildWindow(const std::shared_ptr<NSWindow> &child, NSWindowOrderingMode place) {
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
  if (!child || child->parentWindow().get() != this)
    return;
  auto keep = child;
  std::erase(childWindows_, child);
  child->parentWindow_.reset();
}

std::shared_ptr<NSWindowAnimator> NSWindow::animator() {
  return alloc<NSWindowAnimator>(self<NSWindow>());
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
  method<&NSWindow::setStyleMask>(cls, "setStyleMask:");
  method<&NSWindow::title>(cls, "title");
  method<&NSWindow::setTitle>(cls, "setTitle:");
  method<&NSWindow::titleVisibility>(cls, "titleVisibility");
  method<&NSWindow::setTitleVisibility>(cls, "setTitleVisibility:");
  method<&NSWindow::setContentSize>(cls, "setContentSize:");
  method<&NSWindow::contentLayoutRect>(cls, "contentLayoutRect");
  method<&NSWindow::occlusionState>(cls, "occlusionState");
  method<&NSWindow::orderWindow>(cls, "orderWindow:relativeTo:");
  method<&NSWindow::performClose>(cls, "performClose:");
  method<&NSWindow::performMiniaturize>(cls, "performMiniaturize:");
  method<&NSWindow::miniaturize>(cls, "miniaturize:");
  method<&NSWindow::deminiaturize>(cls, "deminiaturize:");
  method<&NSWindow::isMiniaturized>(cls, "isMiniaturized");
  method<&NSWindow::toggleFullScreen>(cls, "toggleFullScreen:");
  method<&NSWindow::inLiveResize>(cls, "inLiveResize");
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
  method<&NSWindow::appearance>(cls, "appearance");
  method<&NSWindow::setAppearance>(cls, "setAppearance:");
  method<&NSWindow::effectiveAppearance>(cls, "effectiveAppearance");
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
  method<&NSWindow::collectionBehavior>(cls, "collectionBehavior");
  method<&NSWindow::setCollectionBehavior>(cls, "setCollectionBehavior:");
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
  method<&NSWindow::display>(cls, "display");
}
