#include "glow/QuorGlowView.h"

#include "frameworks/AppKit.h"
#include "frameworks/Metal.h"
#include "glow/QuorGlowCover.h"
#include "glow/QuorGlowOptions.h"
#include "glow/QuorGlowRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr NS::TimeInterval kFrameInterval = 1.0 / 60;
// However early or late a tick comes, the animation moves by a bounded step.
constexpr double kShortestStep = 1.0 / 120;
constexpr double kLongestStep = 0.12;

// The glow's colours are sRGB, so a wide-gamut display shows them as they
// are meant; one colour space for the process's life.
NS::Object *QuorGlowColorSpace() {
  static NS::Object *const sRGB = CGColorSpaceCreateWithName(kCGColorSpaceSRGB);
  return sRGB;
}

// At least one pixel; NaN counts as too small.
double atLeastOnePixel(double length) { return length > 1.0 ? length : 1.0; }

struct QuorGlowViewState {
  objc::Owned<CA::MetalLayer> _metal;
  objc::Owned<NS::Object> _renderer;
  objc::Owned<NS::Timer> _timer;
  QuorGlowOptions _options{};
  QuorGlowGeometry _geometry{};
  double _last = 0;
  double _time = 0;
  // While nobody can see the parent the animation stands still.
  bool _paused = false;
  // At most one frame is with the GPU, so the main thread never waits for a
  // drawable; what is asked for meanwhile is drawn, as it is by then, when
  // that frame completes.
  bool _frameInFlight = false;
  bool _frameWanted = false;
};

QuorGlowViewState &state(id self) {
  return *objc::instanceState<QuorGlowViewState>(self, "_state");
}

NS::View *view(id self) { return objc::as<NS::View>(self); }

Class superclass() { return NS::View::cls(); }

// Only a window on screen and not wholly covered gives back the drawables
// it was shown: one asked for in any other would keep the main thread
// waiting for it.
bool isComposited(NS::Window *window) {
  return window && window->isVisible() &&
         (window->occlusionState() & NSWindowOcclusionStateVisible) != 0;
}

void render(id self, SEL) {
  QuorGlowViewState &fields = state(self);
  CGRect bounds = view(self)->bounds();
  if (fields._paused || bounds.size.width <= 0 || bounds.size.height <= 0 || !fields._renderer ||
      !isComposited(view(self)->window()))
    return;
  if (fields._frameInFlight) {
    fields._frameWanted = true;
    return;
  }
  objc::Weak<NS::View> weakView(view(self));
  auto completion = objc::makeBlock<void()>([weakView] {
    if (NS::View *glowView = weakView.load())
      objc::msg<void, "frameDidComplete">(glowView);
  });
  // Nothing can be drawn before the shader is built: the frame waits for it
  // as for one in flight.
  if (objc::msg<bool, "whenPipelineBuilt:">(fields._renderer.get(), completion.get())) {
    fields._frameInFlight = true;
    fields._frameWanted = true;
    return;
  }
  // Asked at every frame, as cheap as it is: no notification tells of a
  // parent's change of opacity, alpha or backdrop.
  QuorGlowGeometry geometry = fields._geometry;
  geometry.covered = QuorGlowParentCover(view(self)->window());
  // The drawable goes back to its pool once the frame lets go of it, not
  // when the main thread's pool drains: a window drag's event loop drains
  // none, and three frames would empty the layer's pool.
  objc::AutoreleasePool pool;
  fields._frameInFlight = objc::msg<bool, "renderLayer:geometry:options:time:completion:">(
      fields._renderer.get(), fields._metal.get(), geometry, fields._options, fields._time,
      completion.get());
}

// On the main queue, once the GPU is done with the frame in flight, or the
// pipeline a frame waited for is built.
void frameDidComplete(id self, SEL) {
  QuorGlowViewState &fields = state(self);
  fields._frameInFlight = false;
  if (std::exchange(fields._frameWanted, false))
    objc::msg<void, "render">(self);
}

void tick(id self, SEL) {
  QuorGlowViewState &fields = state(self);
  double now = CACurrentMediaTime();
  double step = now - fields._last;
  step = std::isnan(step) ? kShortestStep : std::max(step, kShortestStep);
  step = std::min(step, kLongestStep);
  fields._last = now;
  double factor = fields._options.speed > 0 ? fields._options.speed : 0;
  fields._time += step * factor;
  objc::msg<void, "render">(self);
}

void updateTimer(id self, SEL) {
  QuorGlowViewState &fields = state(self);
  bool animate = fields._options.animated && !fields._paused && view(self)->window();
  if (!animate) {
    if (fields._timer)
      fields._timer->invalidate();
    fields._timer = nullptr;
    return;
  }
  if (fields._timer)
    return;
  fields._last = CACurrentMediaTime();
  objc::Weak<NS::View> weakView(view(self));
  auto block = objc::makeBlock<void(NS::Timer *)>([weakView](NS::Timer *) {
    if (NS::View *glowView = weakView.load())
      objc::msg<void, "tick">(glowView);
  });
  fields._timer =
      objc::Owned<NS::Timer>::retain(NS::Timer::timerWithTimeInterval(kFrameInterval, true, block));
  NS::RunLoop::mainRunLoop()->addTimer(fields._timer, NSRunLoopCommonModes);
}

id initWithFrame(id self, SEL, CGRect frame) {
  self = objc::sendSuper<id>(self, superclass(), objc::selector<"initWithFrame:">(), frame);
  if (!self)
    return nullptr;
  auto *fields = new QuorGlowViewState;
  objc::instanceState<QuorGlowViewState>(self, "_state") = fields;
  fields->_renderer = NS::make<NS::Object>(QuorGlowRendererClass());
  view(self)->setWantsLayer(true);
  NS::Object *clear = NS::Color::clearColor()->CGColor();
  CA::Layer *backing = view(self)->layer();
  backing->setBackgroundColor(clear);
  fields->_metal = objc::Owned<CA::MetalLayer>::retain(CA::MetalLayer::layer());
  CA::MetalLayer *metal = fields->_metal;
  metal->setDevice(fields->_renderer ? objc::msg<MTL::Device *, "device">(fields->_renderer.get())
                                     : nullptr);
  metal->setPixelFormat(MTLPixelFormatBGRA8Unorm);
  metal->setFramebufferOnly(false);
  metal->setColorspace(QuorGlowColorSpace());
  metal->setOpaque(false);
  metal->setBackgroundColor(clear);
  metal->setContentsGravity(kCAGravityResize);
  backing->addSublayer(metal);
  fields->_last = CACurrentMediaTime();
  return self;
}

void dealloc(id self, SEL) {
  if (auto *fields = objc::instanceState<QuorGlowViewState>(self, "_state")) {
    if (fields->_timer)
      fields->_timer->invalidate();
    delete fields;
  }
  objc::sendSuper<void>(self, superclass(), objc::selector<"dealloc">());
}

bool isOpaque(id, SEL) { return false; }

// The Metal layer at the view's size in pixels, at the window's scale.
void fitMetalLayer(id self) {
  QuorGlowViewState &fields = state(self);
  CA::Transaction::begin();
  CA::Transaction::setDisableActions(true);
  CGRect bounds = view(self)->bounds();
  fields._metal->setFrame(bounds);
  NS::Window *window = view(self)->window();
  CGFloat scale = window ? window->backingScaleFactor() : 0;
  if (scale == 0)
    scale = NS::Screen::mainScreen()->backingScaleFactor();
  fields._metal->setContentsScale(scale);
  CGFloat contentsScale = fields._metal->contentsScale();
  fields._metal->setDrawableSize({atLeastOnePixel(bounds.size.width * contentsScale),
                                  atLeastOnePixel(bounds.size.height * contentsScale)});
  CA::Transaction::commit();
}

void layout(id self, SEL) {
  objc::sendSuper<void>(self, superclass(), objc::selector<"layout">());
  fitMetalLayer(self);
  objc::msg<void, "render">(self);
}

// A new backing scale reaches the drawable at once, not at the next resize.
void viewDidChangeBackingProperties(id self, SEL) {
  objc::sendSuper<void>(self, superclass(), objc::selector<"viewDidChangeBackingProperties">());
  fitMetalLayer(self);
  objc::msg<void, "render">(self);
}

// Nothing is drawn while paused; what changed meanwhile is drawn as the
// glow shows again.
void setPaused(id self, SEL, bool paused) {
  QuorGlowViewState &fields = state(self);
  if (fields._paused == paused)
    return;
  fields._paused = paused;
  objc::msg<void, "updateTimer">(self);
  if (!paused)
    objc::msg<void, "render">(self);
}

void viewDidMoveToWindow(id self, SEL) {
  objc::sendSuper<void>(self, superclass(), objc::selector<"viewDidMoveToWindow">());
  objc::msg<void, "updateTimer">(self);
  view(self)->setNeedsLayout(true);
}

void setOptions(id self, SEL, QuorGlowOptions options, QuorGlowGeometry geometry) {
  QuorGlowViewState &fields = state(self);
  fields._options = options;
  fields._geometry = geometry;
  objc::msg<void, "updateTimer">(self);
  objc::msg<void, "render">(self);
}

} // namespace

Class QuorGlowViewClass() {
  static const Class cls =
      objc::ClassBuilder("QuorGlowView", superclass())
          .pointerIvar("_state")
          .method("initWithFrame:", &initWithFrame)
          .method("dealloc", &dealloc)
          .method("isOpaque", &isOpaque)
          .method("layout", &layout)
          .method("viewDidMoveToWindow", &viewDidMoveToWindow)
          .method("viewDidChangeBackingProperties", &viewDidChangeBackingProperties)
          .method("setPaused:", &setPaused)
          .method("setOptions:geometry:", &setOptions)
          .method("updateTimer", &updateTimer)
          .method("tick", &tick)
          .method("render", &render)
          .method("frameDidComplete", &frameDidComplete)
          .registerClass();
  return cls;
}

// Registered under its name as the library is loaded, as the compiler's
// classes are.
[[maybe_unused]] static const Class QuorGlowViewRegistered = QuorGlowViewClass();
