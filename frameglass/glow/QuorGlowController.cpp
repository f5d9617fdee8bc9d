#include "glow/QuorGlowController.h"

#include "ExportFailure.h"
#include "frameworks/AppKit.h"
#include "frameworks/QuartzCore.h"
#include "glow/QuorClamp.h"
#include "glow/QuorGlowExtent.h"
#include "glow/QuorGlowOptions.h"
#include "glow/QuorGlowView.h"

#include <utility>
#include <vector>

namespace {

double QuorGlowFadeDuration() { return 0.32; }

// Fade-ins start fast and settle; fade-outs start slowly and end fast.
CA::MediaTimingFunction *QuorGlowTimingFunction(double alpha) {
  if (alpha > 0)
    return CA::MediaTimingFunction::functionWithControlPoints(0.0f, 0.0f, 0.58f, 1.0f);
  return CA::MediaTimingFunction::functionWithControlPoints(0.42f, 0.0f, 1.0f, 1.0f);
}

struct QuorGlowControllerState {
  objc::Weak<NS::Window> _window;
  objc::Owned<NS::Window> _overlay;
  objc::Owned<NS::View> _view;
  QuorGlowOptions _options{};
  // The tokens of the notification observers.
  std::vector<objc::Owned<NS::Object>> _observers;
  bool _visible = false;
  // From the start of a transition into or out of full screen to its end.
  bool _fullScreenTransition = false;
  // Counts the fades started, so a fade knows whether a later one replaced it.
  unsigned long _fades = 0;
};

QuorGlowControllerState &state(id self) {
  return *objc::instanceState<QuorGlowControllerState>(self, "_state");
}

template <objc::FixedString Action>
objc::Owned<NS::Object> observe(id self, NS::String *name, NS::Window *window) {
  objc::Weak<NS::Object> weakController(objc::as<NS::Object>(self));
  auto block = objc::makeBlock<void(NS::Notification *)>([weakController](NS::Notification *) {
    runCallback([&] {
      if (NS::Object *controller = weakController.load())
        objc::msg<void, Action>(controller);
    });
  });
  return objc::Owned<NS::Object>::retain(
      NS::NotificationCenter::defaultCenter()->addObserverForName(name, window, nullptr, block));
}

id initWithWindow(id self, SEL, NS::Window *window) {
  self = objc::sendSuper<id>(self, NS::Object::cls(), objc::selector<"init">());
  if (!self)
    return nullptr;
  auto *fields = new QuorGlowControllerState;
  objc::instanceState<QuorGlowControllerState>(self, "_state") = fields;
  fields->_window = objc::Weak<NS::Window>(window);
  fields->_view = NS::makeView<NS::View>(QuorGlowViewClass(), CGRectZero);
  fields->_overlay = objc::Owned<NS::Window>::adopt(
      NS::alloc<NS::Window>(NS::Window::cls())
          ->initWithContentRect(CGRectZero, NSWindowStyleMaskBorderless, NSBackingStoreBuffered,
                                false));
  NS::Window *overlay = fields->_overlay;
  overlay->setReleasedWhenClosed(false);
  overlay->setAnimationBehavior(NSWindowAnimationBehaviorNone);
  // Part of its parent, not a window of its own: out of Mission Control and
  // the window cycle, and beside the parent in a full-screen space.
  overlay->setCollectionBehavior(NSWindowCollectionBehaviorTransient |
                                 NSWindowCollectionBehaviorIgnoresCycle |
                                 NSWindowCollectionBehaviorFullScreenAuxiliary);
  overlay->setBackgroundColor(NS::Color::clearColor());
  overlay->setOpaque(false);
  overlay->setHasShadow(false);
  overlay->setIgnoresMouseEvents(true);
  overlay->setAlphaValue(0.0);
  overlay->setContentView(fields->_view);
  window->addChildWindow(overlay, NSWindowBelow);

  fields->_observers = {
      observe<"sync">(self, NSWindowDidMoveNotification, window),
      observe<"sync">(self, NSWindowDidResizeNotification, window),
      observe<"sync">(self, NSWindowDidChangeBackingPropertiesNotification, window),
      observe<"close">(self, NSWindowWillCloseNotification, window),
      observe<"parentVisibilityChanged">(self, NSWindowDidChangeOcclusionStateNotification, window),
      observe<"parentVisibilityChanged">(self, NSWindowDidMiniaturizeNotification, window),
      observe<"parentVisibilityChanged">(self, NSWindowDidDeminiaturizeNotification, window),
      // In full screen the parent covers its glow, which a Mac then stops
      // compositing: its drawables would not come back.
      observe<"parentVisibilityChanged">(self, NSWindowDidChangeOcclusionStateNotification,
                                         overlay),
      observe<"liveResizeBegan">(self, NSWindowWillStartLiveResizeNotification, window),
      observe<"liveResizeEnded">(self, NSWindowDidEndLiveResizeNotification, window),
      observe<"fullScreenTransitionBegan">(self, NSWindowWillEnterFullScreenNotification, window),
      observe<"fullScreenTransitionBegan">(self, NSWindowWillExitFullScreenNotification, window),
      observe<"fullScreenTransitionEnded">(self, NSWindowDidEnterFullScreenNotification, window),
      observe<"fullScreenTransitionEnded">(self, NSWindowDidExitFullScreenNotification, window),
  };
  // A parent already out of sight sends no notification until it shows.
  objc::msg<void, "parentVisibilityChanged">(self);
  return self;
}

void close(id self, SEL) {
  QuorGlowControllerState &fields = state(self);
  NS::NotificationCenter *center = NS::NotificationCenter::defaultCenter();
  for (auto &token : std::exchange(fields._observers, {}))
    center->removeObserver(token);
  NS::Window *parent = fields._window.load();
  if (parent && fields._overlay)
    parent->removeChildWindow(fields._overlay);
  // Whoever still holds the view once the overlay has gone, it draws no more.
  if (fields._view)
    objc::msg<void, "setPaused:">(fields._view.get(), true);
  if (fields._overlay)
    fields._overlay->close();
  fields._overlay = nullptr;
  fields._view = nullptr;
}

void dealloc(id self, SEL) {
  if (auto *fields = objc::instanceState<QuorGlowControllerState>(self, "_state")) {
    close(self, nullptr);
    delete fields;
  }
  objc::sendSuper<void>(self, NS::Object::cls(), objc::selector<"dealloc">());
}

void sync(id self, SEL) {
  QuorGlowControllerState &fields = state(self);
  NS::Window *parent = fields._window.load();
  if (!parent || !fields._overlay)
    return;
  // The parent's level may have changed since: the glow stays on it.
  fields._overlay->setLevel(parent->level());
  double pad = QuorClamp(fields._options.padding, 0, 360);
  CGRect frame = parent->frame();
  CGRect outline = CGRectInset(frame, -kQuorGlowOutlineOutset, -kQuorGlowOutlineOutset);
  fields._overlay->setFrame(QuorGlowOverlayFrame(frame, fields._options.padding), true);
  QuorGlowGeometry geometry{
      {{pad, pad}, outline.size}, fields._options.radius, fields._options.scale, CGRectZero};
  objc::msg<void, "setOptions:geometry:">(fields._view.get(), fields._options, geometry);
}

// The completion runs once this fade has ended on screen. A fade that a later
// one replaced never completes, whether the platform ends the replaced
// animation at once or at its own time: its end is not the glow's.
void setAlpha(id self, SEL, double alpha, double duration, objc::BlockLiteral *completion) {
  QuorGlowControllerState &fields = state(self);
  objc::Owned<NS::Window> overlay = fields._overlay;
  objc::CopiedBlock done(completion);
  if (!overlay) {
    done();
    return;
  }
  unsigned long fade = ++fields._fades;
  // Under Reduce Motion the glow shows and goes without a fade.
  if (NS::Workspace::sharedWorkspace()->accessibilityDisplayShouldReduceMotion()) {
    overlay->setAlphaValue(alpha);
    done();
    return;
  }
  auto changes = objc::makeBlock<void(NS::AnimationContext *)>(
      [overlay, duration, alpha](NS::AnimationContext *context) {
        context->setDuration(duration > 0 ? duration : QuorGlowFadeDuration());
        context->setTimingFunction(QuorGlowTimingFunction(alpha));
        overlay->animator()->setAlphaValue(alpha);
      });
  objc::Weak<NS::Object> weakController(objc::as<NS::Object>(self));
  auto completionHandler = objc::makeBlock<void()>([done, weakController, fade] {
    runCallback([&] {
      NS::Object *controller = weakController.load();
      if (controller && state(controller->object())._fades == fade)
        done();
    });
  });
  NS::AnimationContext::runAnimationGroup(changes, completionHandler);
}

void setOptions(id self, SEL, QuorGlowOptions options) {
  QuorGlowControllerState &fields = state(self);
  fields._options = options;
  fields._visible = true;
  objc::msg<void, "sync">(self);
  objc::msg<void, "setAlpha:duration:completion:">(self, 1.0, options.fadeIn,
                                                   static_cast<objc::BlockLiteral *>(nullptr));
}

void hide(id self, SEL, double duration, objc::BlockLiteral *completion) {
  state(self)._visible = false;
  objc::msg<void, "setAlpha:duration:completion:">(self, 0.0, duration, completion);
}

bool visible(id self, SEL) { return state(self)._visible; }

NS::Window *parentWindow(id self, SEL) { return state(self)._window.load(); }

// Why nobody can see the glow, or kQuorGlowSeen: its parent miniaturized, in
// full screen or on its way there or back, or the parent hidden from view
// or the glow itself covered.
std::int32_t pauseReason(id self, SEL) {
  QuorGlowControllerState &fields = state(self);
  NS::Window *parent = fields._window.load();
  if (!parent || !fields._overlay)
    return kQuorGlowSeen;
  if (parent->isMiniaturized())
    return kQuorGlowPausedMinimised;
  if ((parent->styleMask() & NSWindowStyleMaskFullScreen) || fields._fullScreenTransition)
    return kQuorGlowPausedFullScreen;
  if (!(parent->occlusionState() & NSWindowOcclusionStateVisible) ||
      !(fields._overlay->occlusionState() & NSWindowOcclusionStateVisible))
    return kQuorGlowPausedCovered;
  return kQuorGlowSeen;
}

// The glow costs nothing while nobody can see it.
void parentVisibilityChanged(id self, SEL) {
  QuorGlowControllerState &fields = state(self);
  if (!fields._window.load() || !fields._view)
    return;
  objc::msg<void, "setPaused:">(fields._view.get(), pauseReason(self, nullptr) != kQuorGlowSeen);
}

std::int32_t failure(id self, SEL) {
  NS::View *view = state(self)._view;
  return view ? objc::msg<std::int32_t, "failure">(view) : kQuorGlowDraws;
}

// While the user drags the parent's corner, each step's glow shows with the
// step's frame.
void liveResizeBegan(id self, SEL) {
  if (NS::View *view = state(self)._view)
    objc::msg<void, "setLiveResize:">(view, true);
}

void liveResizeEnded(id self, SEL) {
  if (NS::View *view = state(self)._view)
    objc::msg<void, "setLiveResize:">(view, false);
}

void fullScreenTransitionBegan(id self, SEL) {
  state(self)._fullScreenTransition = true;
  objc::msg<void, "parentVisibilityChanged">(self);
}

void fullScreenTransitionEnded(id self, SEL) {
  state(self)._fullScreenTransition = false;
  objc::msg<void, "parentVisibilityChanged">(self);
}

} // namespace

Class QuorGlowControllerClass() {
  static const Class cls = objc::ClassBuilder("QuorGlowController", NS::Object::cls())
                               .pointerIvar("_state")
                               .method("initWithWindow:", &initWithWindow)
                               .method("dealloc", &dealloc)
                               .method("setOptions:", &setOptions)
                               .method("hide:completion:", &hide)
                               .method("visible", &visible)
                               .method("parentWindow", &parentWindow)
                               .method("parentVisibilityChanged", &parentVisibilityChanged)
                               .method("pauseReason", &pauseReason)
                               .method("failure", &failure)
                               .method("liveResizeBegan", &liveResizeBegan)
                               .method("liveResizeEnded", &liveResizeEnded)
                               .method("fullScreenTransitionBegan", &fullScreenTransitionBegan)
                               .method("fullScreenTransitionEnded", &fullScreenTransitionEnded)
                               .method("setAlpha:duration:completion:", &setAlpha)
                               .method("sync", &sync)
                               .method("close", &close)
                               .registerClass();
  return cls;
}

// Registered under its name as the library is loaded, as the compiler's
// classes are.
[[maybe_unused]] static const Class QuorGlowControllerRegistered = QuorGlowControllerClass();
