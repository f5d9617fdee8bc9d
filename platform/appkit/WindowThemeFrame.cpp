#include "ProcessState.h"
#include "appkit/NSControl.h"
#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"
#include "appkit/WindowStyles.h"
#include "dispatch/DispatchCallables.h"
#include "foundation/NSString.h"
#include "foundation/NSUserDefaults.h"
#include "objc/Methods.h"
#include "testing/Defaults.h"

using namespace platform::testing;
using platform::isTitled;
using platform::kButtonStyles;
using platform::titlebarMetrics;

void NSWindow::installTitlebar() {
  titlebarContainer_ = alloc<NSTitlebarContainerView>()->initWithFrame(NSZeroRect);
  titlebarContainer_->setAutoresizingMask(NSViewWidthSizable | NSViewMinYMargin);
  titlebarView_ = alloc<NSTitlebarView>()->initWithFrame(NSZeroRect);
  titlebarView_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  titlebarContainer_->addSubview(titlebarView_);

  for (int i = 0; i < 3; ++i) {
    auto button = std::static_pointer_cast<NSButton>(alloc<NSButton>()->initWithFrame(NSZeroRect));
    button->setAutoresizingMask(NSViewMaxXMargin | NSViewMinYMargin);
    titlebarView_->addSubview(button);
    buttons_[i] = button;
  }
  std::weak_ptr<NSWindow> weak = self<NSWindow>();
  auto sendToWindow = [weak](void (NSWindow::*action)(const NSObjectRef &)) {
    return [weak, action](NSEventModifierFlags) {
      if (auto window = weak.lock())
        ((*window).*action)(nullptr);
    };
  };
  buttons_[NSWindowCloseButton]->windowAction_ = sendToWindow(&NSWindow::performClose);
  buttons_[NSWindowMiniaturizeButton]->windowAction_ = sendToWindow(&NSWindow::performMiniaturize);
  buttons_[NSWindowZoomButton]->windowAction_ = [weak](NSEventModifierFlags modifiers) {
    if (auto window = weak.lock())
      window->zoomButtonClicked(modifiers);
  };
  platform::updateStandardButtonsEnabled(*this);
  tileTitlebar();
  rootView_->addSubview(titlebarContainer_);
}

void NSWindow::removeTitlebar() {
  if (titlebarContainer_)
    titlebarContainer_->removeFromSuperview();
  if (toolbarWindow_)
    toolbarWindow_->close();
  toolbarWindow_.reset();
  titlebarContainer_.reset();
  titlebarView_.reset();
  buttons_ = {};
}

// The toolbar window lies along the top of the screen, just above it while it
// is slid out; the pointer never goes there to slide it in here.
void NSWindow::moveTitlebarToToolbarWindow() {
  if (!titlebarContainer_ || toolbarWindow_)
    return;
  auto target = screen() ? screen() : NSScreen::mainScreen();
  NSRect top = target->frame();
  top.origin.y += top.size.height;
  top.size.height = titlebarMetrics().height;
  toolbarWindow_ = std::static_pointer_cast<NSToolbarFullScreenWindow>(
      alloc<NSToolbarFullScreenWindow>()->initWithContentRect(top, NSWindowStyleMaskBorderless,
                                                              NSBackingStoreBuffered, false));
  toolbarWindow_->rootView()->addSubview(titlebarContainer_);
  tileTitlebar();
}

// The buttons come back shown, whatever was done to them in the toolbar
// window.
void NSWindow::moveTitlebarBack() {
  if (!toolbarWindow_)
    return;
  auto toolbar = std::move(toolbarWindow_);
  rootView_->addSubview(titlebarContainer_);
  toolbar->close();
  for (auto &button : buttons_)
    if (button)
      button->setHidden(false);
  tileTitlebar();
}

void NSWindow::tileTitlebar() {
  if (!titlebarContainer_)
    return;
  const TitlebarMetrics &metrics = titlebarMetrics();
  NSSize size = (toolbarWindow_ ? toolbarWindow_->frame() : frame_).size;
  titlebarContainer_->setFrame({{0, size.height - metrics.height}, {size.width, metrics.height}});
  titlebarView_->setFrame({{0, 0}, {size.width, metrics.height}});
  // From macOS 26 the shown buttons close up over the hidden ones, which
  // stay where they were; before, each keeps its own place.
  bool closesUp = platform::systemVersion().majorVersion >= 26;
  int place = 0;
  for (auto &button : buttons_) {
    bool inRow = button && button->superview() == titlebarView_;
    if (inRow && closesUp && button->isHidden())
      continue;
    if (inRow)
      button->setFrame({{metrics.firstButtonX + place * metrics.buttonPitch,
                         (metrics.height - metrics.buttonHeight) / 2},
                        {metrics.buttonWidth, metrics.buttonHeight}});
    ++place;
  }
  titlebarView_->updateTrackingAreas();
}

void platform::updateStandardButtonsEnabled(NSWindow &window) {
  NSWindowStyleMask style = window.styleMask_;
  bool fullScreen = style & NSWindowStyleMaskFullScreen;
  for (int i = 0; i < 3; ++i)
    if (auto &button = window.buttons_[i])
      button->setEnabled((style & kButtonStyles[i]) &&
                         !(fullScreen && i == NSWindowMiniaturizeButton));
}

void platform::testing::removeStandardButton(NSWindow &window, int button) {
  if (button < 0 || button >= 3 || !window.buttons_[button])
    return;
  window.buttons_[button]->removeFromSuperview();
  window.buttons_[button].reset();
}

void NSWindow::zoomButtonClicked(NSEventModifierFlags modifiers) {
  bool inFullScreen = styleMask_ & NSWindowStyleMaskFullScreen;
  if ((canGoFullScreen() || inFullScreen) && !(modifiers & NSEventModifierFlagOption))
    toggleFullScreen(nullptr);
  else
    performZoom(nullptr);
}

void NSWindow::titlebarDoubleClicked() {
  auto action = NSUserDefaults::standardUserDefaults()->stringForKey("AppleActionOnDoubleClick");
  std::string chosen = action ? action->string() : "Maximize";
  if (chosen == "Maximize")
    performZoom(nullptr);
  else if (chosen == "Minimize")
    performMiniaturize(nullptr);
  else if (chosen == "Fill" && (styleMask_ & NSWindowStyleMaskResizable))
    setFrame((screen() ? screen() : NSScreen::mainScreen())->visibleFrame(), true);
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

void NSWindow::display() {
  auto keep = self<NSWindow>();
  layoutIfNeeded();
  if (auto &observer = platform::state().windowDisplayObserver; observer && isVisible())
    observer(*this);
}

// As the platform's theme frame does in its layout.
void NSThemeFrame::layout() {
  NSView::layout();
  if (auto w = window())
    w->tileTitlebar();
}

NS_IMPLEMENT_CLASS(NSThemeFrame, NSView) {}
NS_IMPLEMENT_CLASS(NSTitlebarContainerView, NSView) {}
NS_IMPLEMENT_CLASS(NSTitlebarView, NSView) {}
NS_IMPLEMENT_CLASS(NSToolbarFullScreenWindow, NSWindow) {}
