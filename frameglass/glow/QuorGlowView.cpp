#include "glow/QuorGlowView.h"

#include "ExportFailure.h"
#include "frameworks/AppKit.h"
#include "frameworks/Metal.h"
#include "glow/QuorClamp.h"
#include "glow/QuorGlowController.h"
#include "glow/QuorGlowCover.h"
#include "glow/QuorGlowExtent.h"
#include "glow/QuorGlowOptions.h"
#include "glow/QuorGlowRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
// However far apart two refreshes are, the animation moves by a bounded step.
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
  objc::Owned<NS::Object> _coverWatch = QuorGlowMakeCoverWatch();
  // Paces the glow by the display: each update brings a drawable free at
  // once, so the main thread never waits for one.
  objc::Owned<CA::MetalDisplayLink> _link;
  QuorGlowOptions _options{};
  QuorGlowGeometry _geometry{};
  // The display time the animation last moved to; NaN until it first moves
  // after starting or resuming.
  double _lastTarget = NAN;
  double _time = 0;
  // While nobody can see the parent the animation stands still.
  bool _paused = false;
  // At most one frame is with the GPU; what is asked for meanwhile is drawn,
  // as it is by then, at the refresh after that frame completes.
  bool _frameInFlight = false;
  bool _frameWanted = false;
  bool _liveResize = false;
  // Reduce Motion stands the glow still; Low Power Mode, like an animation
  // that barely moves, draws it at a lower rate.
  bool _reduceMotion = false;
  bool _lowPower = false;
  std::vector<std::pair<objc::Owned<NS::NotificationCenter>, objc::Owned<NS::Object>>> _observers;
  // Hears the window move to another screen, whose display another GPU may
  // drive.
  objc::Owned<NS::Object> _screenObserver;
};

// The rate of a glow that draws less often than the display refreshes.
constexpr float kLowRate = 30;

bool animates(const QuorGlowViewState &fields) {
  return fields._options.animated && !fields._reduceMotion;
}

QuorGlowViewState &state(id self) {
  return *objc::instanceState<QuorGlowViewState>(self, "_state");
}

NS::View *view(id self) { return objc::as<NS::View>(self); }

Class superclass() { return NS::View::cls(); }

// Only a window on screen and not wholly covered is worth drawing into.
bool isComposited(NS::Window *window) {
  return window && window->isVisible() &&
         (window->occlusionState() & NSWindowOcclusionStateVisible) != 0;
}

// The link runs while the glow animates, or a frame is wanted, and the view
// can draw; else it is paused and the run loop lets go of it.
void updateDisplayLink(id self, SEL) {
  QuorGlowViewState &fields = state(self);
  bool run = !fields._paused && view(self)->window() && fields._link &&
             (animates(fields) || fields._frameWanted);
  if (!run)
    fields._lastTarget = NAN;
  if (!fields._link)
    return;
  float rate = fields._lowPower || QuorGlowBarelyMoves(fields._options) ? kLowRate : 0;
  fields._link->setPreferredFrameRateRange({rate > 0 ? rate / 2 : 0, rate, rate});
  fields._link->setPaused(!run);
}

void fitMetalLayer(id self);
void drawFrame(id self, CA::MetalDrawable *drawable);
bool canDraw(id self);

void requestFrame(id self, SEL) {
  QuorGlowViewState &fields = state(self);
  fields._frameWanted = true;
  // Each step of a live resize is drawn as it comes and shown with the
  // step's transaction, fitted to the step's frame: the window the user
  // resizes is on screen, and of the three drawables at most one is on
  // screen and one with the GPU, so one is free at once.
  if (fields._liveResize && canDraw(self)) {
    fitMetalLayer(self);
    objc::AutoreleasePool pool;
    CA::Transaction::begin();
    if (CA::MetalDrawable *drawable = fields._metal->nextDrawable())
      drawFrame(self, drawable);
    CA::Transaction::commit();
  }
  objc::msg<void, "updateDisplayLink">(self);
}

void setLiveResize(id self, SEL, bool live) {
  QuorGlowViewState &fields = state(self);
  fields._liveResize = live;
  fields._metal->setPresentsWithTransaction(live);
}

// The animation moves by the display's time, so its motion is even at any
// refresh rate.
void advance(QuorGlowViewState &fields, double target) {
  double step = target - fields._lastTarget;
  fields._lastTarget = target;
  if (!animates(fields) || !(step > 0))
    return;
  double factor = fields._options.speed > 0 ? fields._options.speed : 0;
  fields._time += std::min(step, kLongestStep) * factor;
}

// The frame as it is now, into the drawable.
void drawFrame(id self, CA::MetalDrawable *drawable) {
  QuorGlowViewState &fields = state(self);
  objc::Weak<NS::View> weakView(view(self));
  auto completion = objc::makeBlock<void()>([weakView] {
    runCallback([&] {
      if (NS::View *glowView = weakView.load())
        objc::msg<void, "frameDidComplete">(glowView);
    });
  });
  // Nothing can be drawn before the shader is built: the frame waits for it
  // as for one in flight.
  if (objc::msg<bool, "whenPipelineBuilt:">(fields._renderer.get(), completion.get())) {
    fields._frameInFlight = true;
    return;
  }
  QuorGlowGeometry geometry = fields._geometry;
  geometry.covered = QuorGlowParentCover(fields._coverWatch, view(self)->window());
  // The drawable goes back to its pool once the frame lets go of it, not
  // when the main thread's pool drains: a window drag's event loop drains
  // none, and three frames would empty the layer's pool.
  objc::AutoreleasePool pool;
  fields._frameInFlight = objc::msg<bool, "renderDrawable:geometry:options:time:completion:">(
      fields._renderer.get(), drawable, geometry, fields._options, fields._time, completion.get());
  fields._frameWanted = false;
  objc::msg<void, "updateDisplayLink">(self);
}

bool canDraw(id self) {
  QuorGlowViewState &fields = state(self);
  CGRect bounds = view(self)->bounds();
  return !fields._paused && fields._link && bounds.size.width > 0 && bounds.size.height > 0 &&
         isComposited(view(self)->window());
}

void needsUpdate(id self, SEL, CA::MetalDisplayLink *, CA::MetalDisplayLinkUpdate *update) {
  runCallback([&] {
    QuorGlowViewState &fields = state(self);
    advance(fields, update->targetTimestamp());
    if (!fields._frameInFlight && canDraw(self))
      drawFrame(self, update->drawable());
  });
}

// On the main queue, once the GPU is done with the frame in flight, or the
// pipeline a frame waited for is built.
void frameDidComplete(id self, SEL) {
  state(self)._frameInFlight = false;
  objc::msg<void, "updateDisplayLink">(self);
}

// What the user chose for the whole system: read again as it changes.
void followSettings(id self, SEL) {
  QuorGlowViewState &fields = state(self);
  fields._reduceMotion = NS::Workspace::sharedWorkspace()->accessibilityDisplayShouldReduceMotion();
  fields._lowPower = NS::ProcessInfo::processInfo()->isLowPowerModeEnabled();
}

// The glow draws with the GPU that drives its window's display, so its
// frames never cross from one GPU to another on their way to the screen.
void followScreen(id self, SEL) {
  QuorGlowViewState &fields = state(self);
  NS::Window *window = view(self)->window();
  NS::Screen *screen = window ? window->screen() : nullptr;
  if (!screen || !fields._renderer)
    return;
  auto device =
      objc::Owned<MTL::Device>::adopt(CGDirectDisplayCopyCurrentMetalDevice(screen->displayID()));
  if (!device || device.get() == objc::msg<MTL::Device *, "device">(fields._renderer.get()))
    return;
  objc::msg<void, "useDevice:">(fields._renderer.get(), device.get());
  fields._metal->setDevice(device);
  objc::msg<void, "requestFrame">(self);
}

void stopFollowingScreen(QuorGlowViewState &fields) {
  if (fields._screenObserver)
    NS::NotificationCenter::defaultCenter()->removeObserver(fields._screenObserver);
  fields._screenObserver = nullptr;
}

void settingsDidChange(id self, SEL) {
  followSettings(self, nullptr);
  objc::msg<void, "requestFrame">(self);
}

void observe(id self, NS::NotificationCenter *center, NS::String *name, NS::Object *object) {
  objc::Weak<NS::View> weakView(view(self));
  auto block = objc::makeBlock<void(NS::Notification *)>([weakView](NS::Notification *) {
    runCallback([&] {
      if (NS::View *glowView = weakView.load())
        objc::msg<void, "settingsDidChange">(glowView);
    });
  });
  state(self)._observers.emplace_back(
      objc::Owned<NS::NotificationCenter>::retain(center),
      objc::Owned<NS::Object>::retain(center->addObserverForName(name, object, nullptr, block)));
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
  // Only drawn into and shown, never read: the display's own memory will do.
  metal->setFramebufferOnly(true);
  metal->setColorspace(QuorGlowColorSpace());
  metal->setOpaque(false);
  metal->setBackgroundColor(clear);
  metal->setContentsGravity(kCAGravityResize);
  backing->addSublayer(metal);
  if (fields->_renderer && objc::msg<MTL::Device *, "device">(fields->_renderer.get())) {
    fields->_link = objc::Owned<CA::MetalDisplayLink>::adopt(
        NS::alloc<CA::MetalDisplayLink>(CA::MetalDisplayLink::cls())->initWithMetalLayer(metal));
    fields->_link->setDelegate(view(self));
    fields->_link->setPaused(true);
    fields->_link->addToRunLoop(NS::RunLoop::mainRunLoop(), NSRunLoopCommonModes);
  }
  NS::Workspace *workspace = NS::Workspace::sharedWorkspace();
  observe(self, workspace->notificationCenter(),
          NSWorkspaceAccessibilityDisplayOptionsDidChangeNotification, workspace);
  observe(self, NS::NotificationCenter::defaultCenter(),
          NSProcessInfoPowerStateDidChangeNotification, NS::ProcessInfo::processInfo());
  followSettings(self, nullptr);
  return self;
}

void dealloc(id self, SEL) {
  if (auto *fields = objc::instanceState<QuorGlowViewState>(self, "_state")) {
    if (fields->_link)
      fields->_link->invalidate();
    for (auto &[center, token] : fields->_observers)
      center->removeObserver(token);
    stopFollowingScreen(*fields);
    delete fields;
  }
  objc::sendSuper<void>(self, superclass(), objc::selector<"dealloc">());
}

bool isOpaque(id, SEL) { return false; }

// The Metal layer at the view's size in pixels, at the window's scale.
void fitMetalLayer(id self) {
  QuorGlowViewState &fields = state(self);
  CA::TransactionScope transaction;
  CA::Transaction::setDisableActions(true);
  CGRect bounds = view(self)->bounds();
  fields._metal->setFrame(bounds);
  NS::Window *window = view(self)->window();
  CGFloat scale = window ? window->backingScaleFactor() : 0;
  // With no screen attached there is no main screen either.
  if (scale == 0)
    scale = objc::msg<CGFloat, "backingScaleFactor">(NS::Screen::mainScreen());
  fields._metal->setContentsScale(scale);
  CGFloat contentsScale = fields._metal->contentsScale();
  fields._metal->setDrawableSize({atLeastOnePixel(bounds.size.width * contentsScale),
                                  atLeastOnePixel(bounds.size.height * contentsScale)});
}

std::int32_t failure(id self, SEL) {
  QuorGlowViewState &fields = state(self);
  if (std::int32_t problem = objc::msg<std::int32_t, "failure">(fields._renderer.get()))
    return problem;
  return QuorGlowFitsMetal(fields._metal->drawableSize()) ? kQuorGlowDraws : kQuorGlowTooLarge;
}

void layout(id self, SEL) {
  objc::sendSuper<void>(self, superclass(), objc::selector<"layout">());
  fitMetalLayer(self);
  objc::msg<void, "requestFrame">(self);
}

// A new backing scale reaches the drawable at once, not at the next resize.
void viewDidChangeBackingProperties(id self, SEL) {
  objc::sendSuper<void>(self, superclass(), objc::selector<"viewDidChangeBackingProperties">());
  fitMetalLayer(self);
  objc::msg<void, "requestFrame">(self);
}

// Nothing is drawn while paused; what changed meanwhile is drawn as the
// glow shows again.
void setPaused(id self, SEL, bool paused) {
  QuorGlowViewState &fields = state(self);
  if (fields._paused == paused)
    return;
  fields._paused = paused;
  if (paused)
    objc::msg<void, "updateDisplayLink">(self);
  else
    objc::msg<void, "requestFrame">(self);
}

void viewDidMoveToWindow(id self, SEL) {
  objc::sendSuper<void>(self, superclass(), objc::selector<"viewDidMoveToWindow">());
  QuorGlowViewState &fields = state(self);
  stopFollowingScreen(fields);
  if (NS::Window *window = view(self)->window()) {
    objc::Weak<NS::View> weakView(view(self));
    auto moved = objc::makeBlock<void(NS::Notification *)>([weakView](NS::Notification *) {
      if (NS::View *glowView = weakView.load())
        objc::msg<void, "followScreen">(glowView);
    });
    fields._screenObserver =
        objc::Owned<NS::Object>::retain(NS::NotificationCenter::defaultCenter()->addObserverForName(
            NSWindowDidChangeScreenNotification, window, nullptr, moved));
    followScreen(self, nullptr);
  }
  objc::msg<void, "updateDisplayLink">(self);
  view(self)->setNeedsLayout(true);
}

void setOptions(id self, SEL, QuorGlowOptions options, QuorGlowGeometry geometry) {
  QuorGlowViewState &fields = state(self);
  fields._options = options;
  fields._geometry = geometry;
  objc::msg<void, "requestFrame">(self);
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
          .method("updateDisplayLink", &updateDisplayLink)
          .method("requestFrame", &requestFrame)
          .method("setLiveResize:", &setLiveResize)
          .method("settingsDidChange", &settingsDidChange)
          .method("followScreen", &followScreen)
          .method("metalDisplayLink:needsUpdate:", &needsUpdate)
          .method("frameDidComplete", &frameDidComplete)
          .method("failure", &failure)
          .registerClass();
  return cls;
}

// Registered under its name as the library is loaded, as the compiler's
// classes are.
[[maybe_unused]] static const Class QuorGlowViewRegistered = QuorGlowViewClass();
