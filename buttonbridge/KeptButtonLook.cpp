#include "KeptButtonLook.h"

#include "ExportFailure.h"
#include "frameworks/QuartzCore.h"

#include <utility>
#include <vector>

namespace {

// The window carries the look of each of its buttons under these
// selectors, the same for every copy of the library in the process, so a
// later copy's call replaces it too. The window, not the button: AppKit
// makes new buttons on some changes of style, and the look goes over to them.
const void *lookKey(NSWindowButton kind) {
  static const void *const keys[] = {sel_registerName("VantorKeptCloseButtonLook"),
                                     sel_registerName("VantorKeptMiniaturizeButtonLook"),
                                     sel_registerName("VantorKeptZoomButtonLook")};
  return keys[kind];
}

struct Look {
  NSWindowButton kind = NSWindowCloseButton;
  objc::Weak<NS::Window> window;
  objc::Weak<NS::Button> button;
  std::optional<ButtonTransformLook> transform;
  std::optional<bool> hidden;
  bool disabled = false;
  objc::Owned<NS::Object> buttonMoved;
  // AppKit syncs the layer from the view again and again (a frame change,
  // the commit at the end of each pass of the run loop): the look is put
  // back as each property is reset.
  objc::Owned<CA::Layer> watchedLayer;
  std::vector<objc::Owned<NS::Object>> observers;
  bool watchingStyle = false;
  bool applying = false;
  // The object that owns this look, and observes for it.
  NS::Object *owner = nullptr;
  void keyValueChanged(NS::Object *self);
  ~Look();
};

Look *lookOf(id self) { return NS::stateOf<Look>(self); }

NS::String *styleMaskKey() { return NS::String::stringWithUTF8String("styleMask"); }

const char *const kSyncedKeys[] = {"anchorPoint", "position", "transform", "opacity"};

void watchLayer(Look &look, CA::Layer *layer) {
  if (look.watchedLayer.get() == layer)
    return;
  if (look.watchedLayer)
    for (const char *key : kSyncedKeys)
      look.watchedLayer->removeObserverForKeyPath(look.owner, NS::String::stringWithUTF8String(key),
                                                  nullptr);
  look.watchedLayer = objc::Owned<CA::Layer>::retain(layer);
  if (layer)
    for (const char *key : kSyncedKeys)
      layer->addObserverForKeyPath(look.owner, NS::String::stringWithUTF8String(key), 0, nullptr);
}

void stopWatchingButton(Look &look) {
  watchLayer(look, nullptr);
  if (look.buttonMoved)
    NS::NotificationCenter::defaultCenter()->removeObserver(look.buttonMoved);
  look.buttonMoved = nullptr;
}

void stopObserving(Look &look) {
  stopWatchingButton(look);
  NS::NotificationCenter *center = NS::NotificationCenter::defaultCenter();
  for (objc::Owned<NS::Object> &token : look.observers)
    center->removeObserver(token);
  look.observers.clear();
  if (NS::Window *window = look.window.load(); window && look.watchingStyle)
    window->removeObserverForKeyPath(look.owner, styleMaskKey(), nullptr);
  look.watchingStyle = false;
}

Look::~Look() { stopObserving(*this); }

Class lookClass() {
  static const Class cls = NS::observingStateOwningClass<Look>("VantorKeptButtonLook");
  return cls;
}

// Puts the anchor of the button's layer at its centre and the layer where
// the button is. The position comes from the button's frame, not from the
// layer, which AppKit may be part-way through syncing, its anchor reset and
// its position not yet.
void anchorAtCentre(NS::Button *button, CA::Layer *layer) {
  CGRect frame = button->frame();
  CGSize size = layer->bounds().size;
  layer->setAnchorPoint({0.5, 0.5});
  layer->setPosition({frame.origin.x + 0.5 * size.width, frame.origin.y + 0.5 * size.height});
}

// The layer holds its opacity within 0 to 1; held there first, a double
// beyond the range of a float, whose conversion is undefined, never reaches
// the conversion. NaN is refused before it gets here.
float singlePrecisionOpacity(double opacity) {
  if (opacity > 1)
    return 1;
  if (opacity < 0)
    return 0;
  return static_cast<float>(opacity);
}

void applyOnce(Look &look) {
  NS::Button *button = look.button.load();
  if (!button)
    return;
  // The title bar's hover area covers the buttons shown as it last computed
  // it: it has to be told when one comes or goes.
  if (look.hidden && button->isHidden() != *look.hidden) {
    button->setHidden(*look.hidden);
    if (NS::View *row = button->superview())
      row->updateTrackingAreas();
  }
  if (look.disabled)
    button->setEnabled(false);
  if (!look.transform)
    return;
  button->setWantsLayer(true);
  CA::Layer *layer = button->layer();
  watchLayer(look, layer);
  if (!layer)
    return;
  const ButtonTransformLook &t = *look.transform;
  CA::TransactionScope transaction;
  CA::Transaction::setDisableActions(true);
  anchorAtCentre(button, layer);
  layer->setOpacity(singlePrecisionOpacity(t.opacity));
  // Translating first keeps the translation unscaled.
  CATransform3D moved =
      CATransform3DTranslate(CATransform3DIdentity, t.translateX, t.translateY, 0);
  layer->setTransform(CATransform3DScale(moved, t.scale, t.scale, 1));
}

// Whether the window still carries this look: one replaced by another copy's,
// which may not be deallocated yet, does nothing more.
bool isKept(const Look &look) {
  NS::Window *window = look.window.load();
  return window && objc_getAssociatedObject(window->object(), lookKey(look.kind)) ==
                       static_cast<id>(look.owner->object());
}

// What applying sets is heard again as it is set, and is not applied again.
void apply(Look &look) {
  if (look.applying || !isKept(look))
    return;
  look.applying = true;
  applyOnce(look);
  look.applying = false;
}

auto reapplying(NS::Object *kept) {
  objc::Weak<NS::Object> weak(kept);
  return objc::makeBlock<void(NS::Notification *)>([weak](NS::Notification *) {
    runCallback([&] {
      if (NS::Object *object = weak.load())
        apply(*lookOf(object->object()));
    });
  });
}

void watchButton(NS::Object *kept, Look &look, NS::Button *button) {
  stopWatchingButton(look);
  look.button = objc::Weak<NS::Button>(button);
  if (!button)
    return;
  button->setPostsFrameChangedNotifications(true);
  look.buttonMoved =
      objc::Owned<NS::Object>::retain(NS::NotificationCenter::defaultCenter()->addObserverForName(
          NSViewFrameDidChangeNotification, button, nullptr, reapplying(kept)));
}

void observe(NS::Object *kept, Look &look, NS::Window *window) {
  NS::NotificationCenter *center = NS::NotificationCenter::defaultCenter();
  auto again = reapplying(kept);
  auto watch = [&](NS::String *name, auto &block) {
    look.observers.push_back(
        objc::Owned<NS::Object>::retain(center->addObserverForName(name, window, nullptr, block)));
  };
  for (NS::String *name :
       {NSWindowDidResizeNotification, NSWindowDidBecomeKeyNotification,
        NSWindowDidResignKeyNotification, NSWindowDidBecomeMainNotification,
        NSWindowDidResignMainNotification, NSWindowDidEnterFullScreenNotification,
        NSWindowDidExitFullScreenNotification})
    watch(name, again);
  objc::Weak<NS::Object> weak(kept);
  NSWindowButton kind = look.kind;
  auto closing = objc::makeBlock<void(NS::Notification *)>([weak, kind](NS::Notification *) {
    runCallback([&] {
      NS::Object *object = weak.load();
      if (!object)
        return;
      Look &closed = *lookOf(object->object());
      stopObserving(closed);
      if (NS::Window *w = closed.window.load())
        objc_setAssociatedObject(w->object(), lookKey(kind), nullptr,
                                 OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    });
  });
  watch(NSWindowWillCloseNotification, closing);
  window->addObserverForKeyPath(kept, styleMaskKey(), 0, nullptr);
  look.watchingStyle = true;
}

// The look of the window's button of that kind, made on first use. Another
// copy's look, of another version, is replaced unread: it stops itself as it
// is deallocated.
Look &keptLook(NS::Window *window, NSWindowButton kind) {
  if (auto *kept = objc::as<NS::Object>(objc_getAssociatedObject(window->object(), lookKey(kind)));
      kept && object_getClass(kept->object()) == lookClass())
    if (Look *look = lookOf(kept->object()))
      return *look;
  auto *look = new Look;
  auto object = NS::makeStateOwner(lookClass(), look);
  look->kind = kind;
  look->owner = object.get();
  look->window = objc::Weak<NS::Window>(window);
  watchButton(object.get(), *look, window->standardWindowButton(kind));
  observe(object.get(), *look, window);
  objc_setAssociatedObject(window->object(), lookKey(kind), object->object(),
                           OBJC_ASSOCIATION_RETAIN_NONATOMIC);
  return *look;
}

} // namespace

// AppKit synced the layer, or a new style brought a new button of this
// kind or took it away: the look goes over to what the window has now.
void Look::keyValueChanged(NS::Object *self) {
  runCallback([&] {
    NS::Window *w = window.load();
    if (!w)
      return;
    if (NS::Button *now = w->standardWindowButton(kind); now != button.load())
      watchButton(self, *this, now);
    apply(*this);
  });
}

void keepButtonTransform(NS::Window *window, NSWindowButton kind, const ButtonTransformLook &look) {
  Look &kept = keptLook(window, kind);
  kept.transform = look;
  apply(kept);
}

void keepButtonHidden(NS::Window *window, NSWindowButton kind, bool hidden) {
  Look &kept = keptLook(window, kind);
  kept.hidden = hidden;
  apply(kept);
}

void keepButtonEnabled(NS::Window *window, NSWindowButton kind, bool enabled) {
  Look &kept = keptLook(window, kind);
  // Kept only once the button took it: a refusal leaves nothing to apply
  // again at the next layout.
  if (NS::Button *button = kept.button.load())
    button->setEnabled(enabled);
  kept.disabled = !enabled;
  apply(kept);
}
