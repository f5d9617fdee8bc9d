#include "glow/QuorGlowController.h"

#include "frameworks/AppKit.h"
#include "frameworks/QuartzCore.h"
#include "glow/QuorClamp.h"
#include "glow/QuorGlowOptions.h"
#include "glow/QuorGlowView.h"

namespace {
// The outline lies this far outside the parent's frame.
constexpr double kOutlineOutset = 2.0;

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
  objc::Owned<NS::Object> _move;
  objc::Owned<NS::Object> _resize;
  objc::Owned<NS::Object> _scale;
  objc::Owned<NS::Object> _close;
  objc::Owned<NS::Object> _occlusion;
  objc::Owned<NS::Object> _miniaturize;
  objc::Owned<NS::Object> _deminiaturize;
  bool _visible = false;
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
    if (NS::Object *controller = weakController.load())
      objc::msg<void, Action>(controller);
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
  overlay->setBackgroundColor(NS::Color::clearColor());
  overlay->setOpaque(false);
  overlay->setHasShadow(false);
  overlay->setIgnoresMouseEvents(true);
  overlay->setLevel(window->level());
  overlay->setAlphaValue(0.0);
  overlay->setContentView(fields->_view);
  window->addChildWindow(overlay, NSWindowBelow);

  fields->_move = observe<"sync">(self, NSWindowDidMoveNotification, window);
  fields->_resize = observe<"sync">(self, NSWindowDidResizeNotification, window);
  fields->_scale = observe<"sync">(self, NSWindowDidChangeBackingPropertiesNotification, window);
  fields->_close = observe<"close">(self, NSWindowWillCloseNotification, window);
  fields->_occlusion =
      observe<"parentVisibilityChanged">(self, NSWindowDidChangeOcclusionStateNotification, window);
  fields->_miniaturize =
      observe<"parentVisibilityChanged">(self, NSWindowDidMiniaturizeNotification, window);
  fields->_deminiaturize =
      observe<"parentVisibilityChanged">(self, NSWindowDidDeminiaturizeNotification, window);
  // A parent already out of sight sends no notification until it shows.
  objc::msg<void, "parentVisibilityChanged">(self);
  return self;
}

void close(id self, SEL) {
  QuorGlowControllerState &fields = state(self);
  NS::NotificationCenter *center = NS::NotificationCenter::defaultCenter();
  for (objc::Owned<NS::Object> *token :
       {&fields._move, &fields._resize, &fields._scale, &fields._close, &fields._occlusion,
        &fields._miniaturize, &fields._deminiaturize})
    if (*token) {
      center->removeObserver(*token);
      *token = nullptr;
    }
  NS::Window *parent = fields._window.load();
  if (parent && fields._overlay)
    parent->removeChildWindow(fields._overlay);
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
  double pad = QuorClamp(fields._options.padding, 0, 360);
  CGRect frame = parent->frame();
  CGRect outline = CGRectInset(frame, -kOutlineOutset, -kOutlineOutset);
  CGRect overlayFrame = CGRectInset(outline, -pad, -pad);
  fields._overlay->setFrame(overlayFrame, true);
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
  auto changes = objc::makeBlock<void(NS::AnimationContext *)>(
      [overlay, duration, alpha](NS::AnimationContext *context) {
        context->setDuration(duration > 0 ? duration : QuorGlowFadeDuration());
        context->setTimingFunction(QuorGlowTimingFunction(alpha));
        overlay->animator()->setAlphaValue(alpha);
      });
  objc::Weak<NS::Object> weakController(objc::as<NS::Object>(self));
  auto completionHandler = objc::makeBlock<void()>([done, weakController, fade] {
    NS::Object *controller = weakController.load();
    if (controller && state(controller->object())._fades == fade)
      done();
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

// The glow costs nothing while its parent is miniaturized or hidden from view.
void parentVisibilityChanged(id self, SEL) {
  QuorGlowControllerState &fields = state(self);
  NS::Window *parent = fields._window.load();
  if (!parent || !fields._view)
    return;
  bool seen =
      !parent->isMiniaturized() && (parent->occlusionState() & NSWindowOcclusionStateVisible) != 0;
  objc::msg<void, "setPaused:">(fields._view.get(), !seen);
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
                               .method("setAlpha:duration:completion:", &setAlpha)
                               .method("sync", &sync)
                               .method("close", &close)
                               .registerClass();
  return cls;
}

// Registered under its name as the library is loaded, as the compiler's
// classes are.
[[maybe_unused]] static const Class QuorGlowControllerRegistered = QuorGlowControllerClass();
