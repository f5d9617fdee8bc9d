#include "glow/QuorGlowController.h"

#include "appkit/NSAnimationContext.h"
#include "appkit/NSColor.h"
#include "appkit/NSWindow.h"
#include "appkit/NSWindowAnimator.h"
#include "foundation/NSNotificationCenter.h"
#include "glow/QuorClamp.h"
#include "glow/QuorGlowView.h"
#include "quartzcore/CAMediaTimingFunction.h"

namespace {
// The outline lies this far outside the parent's frame.
constexpr double kOutlineOutset = 2.0;

double QuorGlowFadeDuration() { return 0.32; }

// Fade-ins start fast and settle; fade-outs start slowly and end fast.
std::shared_ptr<CAMediaTimingFunction> QuorGlowTimingFunction(double alpha) {
  if (alpha > 0)
    return CAMediaTimingFunction::functionWithControlPoints(0.0f, 0.0f, 0.58f, 1.0f);
  return CAMediaTimingFunction::functionWithControlPoints(0.42f, 0.0f, 1.0f, 1.0f);
}
} // namespace

std::shared_ptr<QuorGlowController>
QuorGlowController::initWithWindow(const std::shared_ptr<NSWindow> &window) {
  _window = window;
  _view = std::static_pointer_cast<QuorGlowView>(alloc<QuorGlowView>()->initWithFrame(NSZeroRect));
  _overlay = alloc<NSWindow>()->initWithContentRect(NSZeroRect, NSWindowStyleMaskBorderless,
                                                    NSBackingStoreBuffered, false);
  _overlay->setReleasedWhenClosed(false);
  _overlay->setAnimationBehavior(NSWindowAnimationBehaviorNone);
  _overlay->setBackgroundColor(NSColor::clearColor());
  _overlay->setOpaque(false);
  _overlay->setHasShadow(false);
  _overlay->setIgnoresMouseEvents(true);
  _overlay->setLevel(window->level());
  _overlay->setAlphaValue(0.0);
  _overlay->setContentView(_view);
  window->addChildWindow(_overlay, NSWindowBelow);

  auto center = NSNotificationCenter::defaultCenter();
  std::weak_ptr<QuorGlowController> weakController = weakSelf<QuorGlowController>();
  auto observe = [&](const NSNotificationName &name, void (QuorGlowController::*action)()) {
    return center->addObserverForName(name, window, nullptr,
                                      [weakController, action](NSNotification &) {
                                        if (auto controller = weakController.lock())
                                          (controller.get()->*action)();
                                      });
  };
  _move = observe(platform::NSWindowDidMoveNotification, &QuorGlowController::sync);
  _resize = observe(platform::NSWindowDidResizeNotification, &QuorGlowController::sync);
  _scale = observe(platform::NSWindowDidChangeBackingPropertiesNotification, &QuorGlowController::sync);
  _close = observe(platform::NSWindowWillCloseNotification, &QuorGlowController::close);
  return self<QuorGlowController>();
}

QuorGlowController::~QuorGlowController() { close(); }

void QuorGlowController::setOptions(QuorGlowOptions options) {
  _options = options;
  _visible = true;
  sync();
  setAlpha(1.0, options.fadeIn, nullptr);
}

void QuorGlowController::hide(double duration, Completion completion) {
  _visible = false;
  setAlpha(0.0, duration, std::move(completion));
}

bool QuorGlowController::visible() const { return _visible; }

void QuorGlowController::setAlpha(double alpha, double duration, Completion completion) {
  auto overlay = _overlay;
  if (!overlay) {
    if (completion)
      completion();
    return;
  }
  NSAnimationContext::runAnimationGroup(
      [overlay, duration, alpha](NSAnimationContext &context) {
        context.setDuration(duration > 0 ? duration : QuorGlowFadeDuration());
        context.setTimingFunction(QuorGlowTimingFunction(alpha));
        overlay->animator()->setAlphaValue(alpha);
      },
      [completion] {
        if (completion)
          completion();
      });
}

void QuorGlowController::sync() {
  auto parent = _window.lock();
  if (!parent || !_overlay)
    return;
  double pad = QuorClamp(_options.padding, 0, 360);
  NSRect frame = parent->frame();
  NSRect outline = CGRectInset(frame, -kOutlineOutset, -kOutlineOutset);
  NSRect overlayFrame = CGRectInset(outline, -pad, -pad);
  _overlay->setFrame(overlayFrame, true);
  QuorGlowGeometry geometry{{{pad, pad}, outline.size}, _options.radius, _options.scale};
  _view->setOptions(_options, geometry);
}

void QuorGlowController::close() {
  auto center = NSNotificationCenter::defaultCenter();
  for (NSObjectRef *token : {&_move, &_resize, &_scale, &_close})
    if (*token)
      center->removeObserver(*token);
  _move = _resize = _scale = _close = nullptr;
  auto parent = _window.lock();
  if (parent && _overlay)
    parent->removeChildWindow(_overlay);
  if (_overlay)
    _overlay->close();
  _overlay = nullptr;
  _view = nullptr;
}

NS_IMPLEMENT_CLASS(QuorGlowController, NSObject) {}
