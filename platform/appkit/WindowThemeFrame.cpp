#include "appkit/NSControl.h"
#include "appkit/NSWindow.h"
#include "appkit/WindowStyles.h"
#include "dispatch/DispatchCallables.h"
#include "objc/Methods.h"
#include "testing/Defaults.h"

using namespace platform::testing;
using platform::kButtonStyles;

void NSWindow::installTitlebar() {
  titlebarContainer_ = alloc<NSTitlebarContainerView>()->initWithFrame(NSZeroRect);
  titlebarContainer_->setAutoresizingMask(NSViewWidthSizable | NSViewMinYMargin);
  titlebarView_ = alloc<NSTitlebarView>()->initWithFrame(NSZeroRect);
  titlebarView_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  titlebarContainer_->addSubview(titlebarView_);

  for (int i = 0; i < 3; ++i) {
    auto button = std::static_pointer_cast<NSButton>(alloc<NSButton>()->initWithFrame(NSZeroRect));
    button->setAutoresizingMask(NSViewMaxXMargin | NSViewMinYMargin);
    button->setEnabled(styleMask_ & kButtonStyles[i]);
    titlebarView_->addSubview(button);
    buttons_[i] = button;
  }
  std::weak_ptr<NSWindow> weak = self<NSWindow>();
  auto sendToWindow = [weak](void (NSWindow::*action)(const NSObjectRef &)) {
    return [weak, action] {
      if (auto window = weak.lock())
        ((*window).*action)(nullptr);
    };
  };
  buttons_[NSWindowCloseButton]->windowAction_ = sendToWindow(&NSWindow::performClose);
  buttons_[NSWindowMiniaturizeButton]->windowAction_ = sendToWindow(&NSWindow::performMiniaturize);
  buttons_[NSWindowZoomButton]->windowAction_ = sendToWindow(&NSWindow::performZoom);
  tileTitlebar();
  rootView_->addSubview(titlebarContainer_);
  updateTitlebarVisibility();
}

void NSWindow::removeTitlebar() {
  if (titlebarContainer_)
    titlebarContainer_->removeFromSuperview();
  titlebarContainer_.reset();
  titlebarView_.reset();
  buttons_ = {};
}

void NSWindow::tileTitlebar() {
  if (!titlebarContainer_)
    return;
  NSSize size = frame_.size;
  titlebarContainer_->setFrame({{0, size.height - kTitlebarHeight}, {size.width, kTitlebarHeight}});
  titlebarView_->setFrame({{0, 0}, {size.width, kTitlebarHeight}});
  for (int i = 0; i < 3; ++i)
    if (buttons_[i] && buttons_[i]->superview() == titlebarView_)
      buttons_[i]->setFrame({{kFirstWindowButtonX + i * (kWindowButtonWidth + kWindowButtonGap),
                              (kTitlebarHeight - kWindowButtonHeight) / 2},
                             {kWindowButtonWidth, kWindowButtonHeight}});
}

// In full screen the title bar shows only while the pointer is at the top of
// the screen, which never happens here.
void NSWindow::updateTitlebarVisibility() {
  if (titlebarContainer_)
    titlebarContainer_->setHidden(styleMask_ & NSWindowStyleMaskFullScreen);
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

// As the platform's theme frame does in its layout.
void NSThemeFrame::layout() {
  NSView::layout();
  if (auto w = window())
    w->tileTitlebar();
}

NS_IMPLEMENT_CLASS(NSThemeFrame, NSView) {}
NS_IMPLEMENT_CLASS(NSTitlebarContainerView, NSView) {}
NS_IMPLEMENT_CLASS(NSTitlebarView, NSView) {}
