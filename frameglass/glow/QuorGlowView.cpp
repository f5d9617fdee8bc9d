#include "glow/QuorGlowView.h"

#include "appkit/NSColor.h"
#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSTimer.h"
#include "glow/QuorGlowRenderer.h"
#include "quartzcore/CACurrentMediaTime.h"
#include "quartzcore/CAMetalLayer.h"
#include "quartzcore/CATransaction.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr NSTimeInterval kFrameInterval = 1.0 / 60;
// However early or late a tick comes, the animation moves by a bounded step.
constexpr double kShortestStep = 1.0 / 120;
constexpr double kLongestStep = 0.12;

// At least one pixel; NaN counts as too small.
double atLeastOnePixel(double length) { return length > 1.0 ? length : 1.0; }
} // namespace

QuorGlowView::~QuorGlowView() {
  if (_timer)
    _timer->invalidate();
}

std::shared_ptr<NSView> QuorGlowView::initWithFrame(NSRect frame) {
  if (!NSView::initWithFrame(frame))
    return nullptr;
  _renderer = alloc<QuorGlowRenderer>()->init();
  setWantsLayer(true);
  auto clear = NSColor::clearColor()->CGColor();
  layer()->setBackgroundColor(clear);
  _metal = CAMetalLayer::layer();
  _metal->setDevice(_renderer ? _renderer->device() : nullptr);
  _metal->setPixelFormat(MTLPixelFormatBGRA8Unorm);
  _metal->setFramebufferOnly(false);
  _metal->setOpaque(false);
  _metal->setBackgroundColor(clear);
  _metal->setContentsGravity(platform::kCAGravityResize);
  layer()->addSublayer(_metal);
  _last = CACurrentMediaTime();
  return self<NSView>();
}

bool QuorGlowView::isOpaque() const { return false; }

void QuorGlowView::layout() {
  NSView::layout();
  CATransaction::begin();
  CATransaction::setDisableActions(true);
  NSRect bounds = this->bounds();
  _metal->setFrame(bounds);
  auto window = this->window();
  CGFloat scale = window ? window->backingScaleFactor() : 0;
  if (scale == 0)
    scale = NSScreen::mainScreen()->backingScaleFactor();
  _metal->setContentsScale(scale);
  CGFloat contentsScale = _metal->contentsScale();
  _metal->setDrawableSize({atLeastOnePixel(bounds.size.width * contentsScale),
                           atLeastOnePixel(bounds.size.height * contentsScale)});
  CATransaction::commit();
  render();
}

void QuorGlowView::viewDidMoveToWindow() {
  NSView::viewDidMoveToWindow();
  updateTimer();
  setNeedsLayout(true);
}

void QuorGlowView::setOptions(QuorGlowOptions options, QuorGlowGeometry geometry) {
  _options = options;
  _geometry = geometry;
  updateTimer();
  render();
}

void QuorGlowView::updateTimer() {
  bool animate = window() && _options.animated;
  if (!animate) {
    if (_timer)
      _timer->invalidate();
    _timer = nullptr;
    return;
  }
  if (_timer)
    return;
  _last = CACurrentMediaTime();
  std::weak_ptr<QuorGlowView> weakView = weakSelf<QuorGlowView>();
  _timer = NSTimer::timerWithTimeInterval(kFrameInterval, true, [weakView](NSTimer &) {
    if (auto view = weakView.lock())
      view->tick();
  });
  NSRunLoop::mainRunLoop()->addTimer(_timer, platform::NSRunLoopCommonModes);
}

void QuorGlowView::tick() {
  double now = CACurrentMediaTime();
  double step = now - _last;
  step = std::isnan(step) ? kShortestStep : std::max(step, kShortestStep);
  step = std::min(step, kLongestStep);
  _last = now;
  double factor = _options.speed > 0 ? _options.speed : 0;
  _time += step * factor;
  render();
}

void QuorGlowView::render() {
  NSRect bounds = this->bounds();
  if (bounds.size.width <= 0 || bounds.size.height <= 0 || !_renderer)
    return;
  _renderer->renderLayer(_metal, _geometry, _options, _time);
}

NS_IMPLEMENT_CLASS(QuorGlowView, NSView) {}
