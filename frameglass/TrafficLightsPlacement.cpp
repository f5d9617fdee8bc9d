#include "TrafficLightsPlacement.h"

#include "ExportFailure.h"
#include "ExportReason.h"
#include "LayoutLength.h"
#include "frameworks/Dispatch.h"

#include <utility>
#include <vector>

namespace {

// The window carries its placement under this selector, the same for every
// copy of the library in the process.
const void *placementKey() { return sel_registerName("VantorTrafficLightsPlacement"); }

struct Placement {
  double x = 0;
  double y = 0;
  CGFloat pitch = 0;
  objc::Weak<NS::Window> window;
  // One observer for the container's frame and one for each button's.
  std::vector<objc::Owned<NS::Object>> framesMoved;
  // The close button watched: AppKit makes new buttons on some changes of
  // style, which the placement follows.
  objc::Weak<NS::Button> watchedClose;
  bool watchingStyle = false;
  objc::Owned<NS::Object> closing;
  // The object that owns this placement, and observes for it.
  NS::Object *owner = nullptr;
  bool scheduled = false;
  // Frames moved since the shadow was last recomputed.
  bool shadowStale = false;
  void keyValueChanged(NS::Object *self);
  ~Placement();
};

Placement &placement(id self) { return *NS::stateOf<Placement>(self); }

// Set while a placement moves frames (main thread only): its own frame
// changes are not a new layout, for the placement it applies nor for the one
// a new position is about to replace.
bool placing = false;

struct Placing {
  Placing() { placing = true; }
  ~Placing() { placing = false; }
  Placing(const Placing &) = delete;
  Placing &operator=(const Placing &) = delete;
};

NS::String *styleMaskKey() { return NS::String::stringWithUTF8String("styleMask"); }

void stopWatchingFrames(Placement &fields) {
  NS::NotificationCenter *center = NS::NotificationCenter::defaultCenter();
  for (objc::Owned<NS::Object> &token : fields.framesMoved)
    center->removeObserver(token);
  fields.framesMoved.clear();
}

void stopObserving(Placement &fields) {
  stopWatchingFrames(fields);
  NS::NotificationCenter *center = NS::NotificationCenter::defaultCenter();
  if (NS::Window *window = fields.window.load(); window && fields.watchingStyle)
    window->removeObserverForKeyPath(fields.owner, styleMaskKey(), nullptr);
  fields.watchingStyle = false;
  if (fields.closing)
    center->removeObserver(fields.closing);
  fields.closing = nullptr;
}

Placement::~Placement() { stopObserving(*this); }

Class placementClass() {
  static const Class cls = NS::observingStateOwningClass<Placement>("VantorTrafficLightsPlacement");
  return cls;
}

void apply(Placement &fields) {
  NS::Window *window = fields.window.load();
  if (!window)
    return;
  bool moved = false;
  placeTrafficLights(window, fields.x, fields.y, &moved, &fields.pitch);
  fields.shadowStale = fields.shadowStale || moved;
}

bool isKept(NS::Object *object, NS::Window *window) {
  return window && objc_getAssociatedObject(window->object(), placementKey()) == object->object();
}

// Runs on a later turn of the main queue, once the layout that moved the
// title bar back has finished: whatever that layout did after the last frame
// change it posted is undone, and the shadow is recomputed once.
void applyScheduled(void *context) {
  auto *object = static_cast<NS::Object *>(context);
  Placement &fields = placement(object->object());
  fields.scheduled = false;
  runCallback([&] {
    if (NS::Window *window = fields.window.load(); isKept(object, window)) {
      apply(fields);
      if (fields.shadowStale)
        window->invalidateShadow();
      fields.shadowStale = false;
    }
  });
  object->release();
}

// A frame moved by a layout is put back at once, so the window is drawn with
// the buttons where they were put.
void layoutMoved(NS::Object *object) {
  Placement &fields = placement(object->object());
  if (placing || !isKept(object, fields.window.load()))
    return;
  apply(fields);
  if (fields.scheduled)
    return;
  fields.scheduled = true;
  dispatch_async_f(dispatch_get_main_queue(), object->retain(), &applyScheduled);
}

bool sameFrame(CGRect a, CGRect b) {
  return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
         a.size.height == b.size.height;
}

NS::View *titlebarContainer(NS::Window *window) {
  NS::Button *close = window->standardWindowButton(NSWindowCloseButton);
  NS::View *buttonRow = close ? close->superview() : nullptr;
  return buttonRow ? buttonRow->superview() : nullptr;
}

// The title bar's container as AppKit lays it out: its own class, in the
// window's frame view, as wide as the window. Anything else is a view
// hierarchy this code does not know, and moving it could break the window.
bool isTitlebarContainer(NS::View *container, NS::Window *window) {
  NS::View *content = window->contentView();
  return content && container->superview() == content->superview() &&
         container->frame().size.width == window->frame().size.width;
}

// From one button's left edge to the next one's, as the title bar laid them
// out. From macOS 26 the title bar closes its row up over a hidden button,
// which keeps its old frame: the frames then no longer give the distance,
// and the release's own is taken.
constexpr CGFloat kButtonPitch26 = 23;

CGFloat buttonPitch(NS::Window *window) {
  NS::Button *buttons[] = {window->standardWindowButton(NSWindowCloseButton),
                           window->standardWindowButton(NSWindowMiniaturizeButton),
                           window->standardWindowButton(NSWindowZoomButton)};
  bool closedUp = NS::ProcessInfo::processInfo()->operatingSystemVersion().majorVersion >= 26;
  if (closedUp && (buttons[0]->isHidden() || buttons[1]->isHidden() || buttons[2]->isHidden()))
    return kButtonPitch26;
  return buttons[1]->frame().origin.x - buttons[0]->frame().origin.x;
}

} // namespace

bool placeTrafficLights(NS::Window *w, double x, double y, bool *moved, const CGFloat *keptPitch) {
  for (auto [name, value] : {std::pair{"x", x}, std::pair{"y", y}})
    if (!isLayoutLength(value)) {
      failBecause("%s %g is not a finite length within 1e153 points", name, value);
      return false;
    }
  NS::Button *close = w->standardWindowButton(NSWindowCloseButton);
  NS::Button *minimise = w->standardWindowButton(NSWindowMiniaturizeButton);
  NS::Button *zoom = w->standardWindowButton(NSWindowZoomButton);
  NS::View *container = titlebarContainer(w);
  if (!close || !minimise || !zoom || !container) {
    failBecause("the window has no close, minimise and zoom buttons in a title bar");
    return false;
  }
  if (!container->isKindOfClass(objc::classNamed<"NSTitlebarContainerView">())) {
    failBecause("the buttons' container is not the title bar's own NSTitlebarContainerView");
    return false;
  }

  // Measured before anything moves, so a repeated call lands on the same frames.
  CGRect closeFrame = close->frame();
  CGFloat h = closeFrame.size.height;
  CGFloat pitch = keptPitch ? *keptPitch : buttonPitch(w);
  // The row never rises above the window's top edge: the container is at
  // least as tall as the buttons.
  CGFloat margin = y > h / 2 ? y - h / 2 : 0;

  // The container's superview is as tall as the window frame and not
  // flipped: this pins the container's top to the window's top.
  CGRect containerFrame = container->frame();
  CGFloat containerHeight = 2 * margin + h;
  CGFloat buttonY = (containerHeight - h) / 2;
  // Layer-backed views raise for frames that are not finite, which a finite
  // position near the limits of a double can still give.
  if (!isLayoutLength(containerHeight) || !isLayoutLength(x + 2 * pitch)) {
    failBecause("x %g, y %g would put the buttons' frames beyond 1e153 points", x, y);
    return false;
  }
  // In full screen the title bar is in a window of its own, whose top is not
  // this window's.
  if (close->window() != w)
    return true;
  if (!isTitlebarContainer(container, w)) {
    failBecause(
        "the title bar's container is not in the window's frame view or not as wide as the window");
    return false;
  }
  Placing guard;
  bool changed = false;
  CGRect wanted = {{containerFrame.origin.x, w->frame().size.height - containerHeight},
                   {containerFrame.size.width, containerHeight}};
  if (!sameFrame(containerFrame, wanted)) {
    container->setFrame(wanted);
    changed = true;
  }
  CGFloat bx = x;
  for (NS::Button *button : {close, minimise, zoom}) {
    CGPoint origin = button->frame().origin;
    if (origin.x != bx || origin.y != buttonY) {
      button->setFrameOrigin({bx, buttonY});
      changed = true;
    }
    bx += pitch;
  }
  // The title bar computed its buttons' hover area where it laid them out:
  // it follows them only when asked.
  if (changed)
    close->superview()->updateTrackingAreas();
  if (moved)
    *moved = changed;
  return true;
}

namespace {

// The title bar going back to its own layout moves the container, the
// buttons or both: a placement whose container has the title bar's own
// frame leaves only the buttons to move back.
void watchTitlebar(Placement &fields, NS::Object *owner, NS::Window *window) {
  stopWatchingFrames(fields);
  NS::Button *close = window->standardWindowButton(NSWindowCloseButton);
  fields.watchedClose = objc::Weak<NS::Button>(close);
  objc::Weak<NS::Object> weakPlacement(owner);
  auto moved = objc::makeBlock<void(NS::Notification *)>([weakPlacement](NS::Notification *) {
    runCallback([&] {
      if (NS::Object *kept = weakPlacement.load())
        layoutMoved(kept);
    });
  });
  NS::NotificationCenter *center = NS::NotificationCenter::defaultCenter();
  NS::View *watched[] = {titlebarContainer(window), close,
                         window->standardWindowButton(NSWindowMiniaturizeButton),
                         window->standardWindowButton(NSWindowZoomButton)};
  for (NS::View *view : watched) {
    if (!view)
      continue;
    view->setPostsFrameChangedNotifications(true);
    fields.framesMoved.push_back(objc::Owned<NS::Object>::retain(
        center->addObserverForName(NSViewFrameDidChangeNotification, view, nullptr, moved)));
  }
}

} // namespace

// A new style may have brought new buttons: those are watched and placed.
void Placement::keyValueChanged(NS::Object *self) {
  runCallback([&] {
    NS::Window *w = window.load();
    if (!w || !isKept(self, w))
      return;
    if (w->standardWindowButton(NSWindowCloseButton) == watchedClose.load())
      return;
    watchTitlebar(*this, self, w);
    layoutMoved(self);
  });
}

void keepTrafficLightsAt(NS::Window *window, double x, double y) {
  auto *fields = new Placement;
  auto object = NS::makeStateOwner(placementClass(), fields);
  fields->owner = object.get();
  fields->x = x;
  fields->y = y;
  fields->pitch = buttonPitch(window);
  fields->window = objc::Weak<NS::Window>(window);
  watchTitlebar(*fields, object.get(), window);
  window->addObserverForKeyPath(object.get(), styleMaskKey(), 0, nullptr);
  fields->watchingStyle = true;

  objc::Weak<NS::Object> weakPlacement(object.get());
  NS::NotificationCenter *center = NS::NotificationCenter::defaultCenter();
  auto closing = objc::makeBlock<void(NS::Notification *)>([weakPlacement](NS::Notification *) {
    runCallback([&] {
      NS::Object *kept = weakPlacement.load();
      if (!kept)
        return;
      stopObserving(placement(kept->object()));
      if (NS::Window *closed = placement(kept->object()).window.load())
        objc_setAssociatedObject(closed->object(), placementKey(), nullptr,
                                 OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    });
  });
  fields->closing = objc::Owned<NS::Object>::retain(
      center->addObserverForName(NSWindowWillCloseNotification, window, nullptr, closing));

  // Replaces what the window kept before, observers and all. Another copy's
  // placement, of another version, is let go of unread: it stops itself as
  // it is deallocated.
  if (auto *previous =
          objc::as<NS::Object>(objc_getAssociatedObject(window->object(), placementKey()));
      previous && object_getClass(previous->object()) == placementClass())
    stopObserving(placement(previous->object()));
  objc_setAssociatedObject(window->object(), placementKey(), object->object(),
                           OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}
