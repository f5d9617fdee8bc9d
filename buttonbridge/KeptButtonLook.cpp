#include "KeptButtonLook.h"

#include "frameworks/QuartzCore.h"

#include <vector>

namespace {

// The button carries its look under this selector, the same for every copy
// of the library in the process, so a later copy's call replaces it too.
const void *lookKey() { return sel_registerName("VantorKeptButtonLook"); }

struct Look {
  objc::Weak<NS::Button> button;
  std::optional<ButtonTransformLook> transform;
  std::optional<bool> hidden;
  bool disabled = false;
  std::vector<objc::Owned<NS::Object>> observers;
  ~Look();
};

Look *lookOf(id self) { return NS::stateOf<Look>(self); }

void stopObserving(Look &look) {
  NS::NotificationCenter *center = NS::NotificationCenter::defaultCenter();
  for (objc::Owned<NS::Object> &token : look.observers)
    center->removeObserver(token);
  look.observers.clear();
}

Look::~Look() { stopObserving(*this); }

Class lookClass() {
  static const Class cls = NS::stateOwningClass<Look>("VantorKeptButtonLook");
  return cls;
}

// Moves the anchor of the button's layer to its centre, shifting the position
// by as much, so the button stays where it is drawn; AppKit puts the anchor
// back at the origin whenever it moves the button.
void anchorAtCentre(CA::Layer *layer) {
  CGPoint anchor = layer->anchorPoint();
  if (anchor.x == 0.5 && anchor.y == 0.5)
    return;
  CGPoint position = layer->position();
  CGSize size = layer->bounds().size;
  layer->setAnchorPoint({0.5, 0.5});
  layer->setPosition(
      {position.x + (0.5 - anchor.x) * size.width, position.y + (0.5 - anchor.y) * size.height});
}

// The layer holds its opacity within 0 to 1; held there first, a double
// beyond the range of a float, whose conversion is undefined, never reaches
// the conversion. NaN goes on as NaN.
float singlePrecisionOpacity(double opacity) {
  if (opacity > 1)
    return 1;
  if (opacity < 0)
    return 0;
  return static_cast<float>(opacity);
}

void apply(Look &look) {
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
  if (!layer)
    return;
  const ButtonTransformLook &t = *look.transform;
  CA::Transaction::begin();
  CA::Transaction::setDisableActions(true);
  anchorAtCentre(layer);
  layer->setOpacity(singlePrecisionOpacity(t.opacity));
  // Translating first keeps the translation unscaled.
  CATransform3D moved =
      CATransform3DTranslate(CATransform3DIdentity, t.translateX, t.translateY, 0);
  layer->setTransform(CATransform3DScale(moved, t.scale, t.scale, 1));
  CA::Transaction::commit();
}

void observe(NS::Object *kept, Look &look, NS::Window *window, NS::Button *button) {
  NS::NotificationCenter *center = NS::NotificationCenter::defaultCenter();
  objc::Weak<NS::Object> weak(kept);
  auto again = objc::makeBlock<void(NS::Notification *)>([weak](NS::Notification *) {
    if (NS::Object *object = weak.load())
      apply(*lookOf(object->object()));
  });
  auto watch = [&](NS::String *name, NS::Object *object, auto &block) {
    look.observers.push_back(
        objc::Owned<NS::Object>::retain(center->addObserverForName(name, object, nullptr, block)));
  };
  button->setPostsFrameChangedNotifications(true);
  watch(NSViewFrameDidChangeNotification, button, again);
  for (NS::String *name :
       {NSWindowDidResizeNotification, NSWindowDidBecomeKeyNotification,
        NSWindowDidResignKeyNotification, NSWindowDidBecomeMainNotification,
        NSWindowDidResignMainNotification, NSWindowDidEnterFullScreenNotification,
        NSWindowDidExitFullScreenNotification})
    watch(name, window, again);
  objc::Weak<NS::Button> weakButton(button);
  auto closing = objc::makeBlock<void(NS::Notification *)>([weak, weakButton](NS::Notification *) {
    NS::Object *object = weak.load();
    if (!object)
      return;
    stopObserving(*lookOf(object->object()));
    if (NS::Button *b = weakButton.load())
      objc_setAssociatedObject(b->object(), lookKey(), nullptr, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
  });
  watch(NSWindowWillCloseNotification, window, closing);
}

// The button's look, made on first use.
Look &keptLook(NS::Window *window, NS::Button *button) {
  if (auto *kept = objc::as<NS::Object>(objc_getAssociatedObject(button->object(), lookKey())))
    if (Look *look = lookOf(kept->object()))
      return *look;
  auto *look = new Look;
  auto object = NS::makeStateOwner(lookClass(), look);
  look->button = objc::Weak<NS::Button>(button);
  observe(object.get(), *look, window, button);
  objc_setAssociatedObject(button->object(), lookKey(), object->object(),
                           OBJC_ASSOCIATION_RETAIN_NONATOMIC);
  return *look;
}

} // namespace

void keepButtonTransform(NS::Window *window, NS::Button *button, const ButtonTransformLook &look) {
  Look &kept = keptLook(window, button);
  kept.transform = look;
  apply(kept);
}

void keepButtonHidden(NS::Window *window, NS::Button *button, bool hidden) {
  Look &kept = keptLook(window, button);
  kept.hidden = hidden;
  apply(kept);
}

void keepButtonEnabled(NS::Window *window, NS::Button *button, bool enabled) {
  Look &kept = keptLook(window, button);
  // Kept only once the button took it: a refusal leaves nothing to apply
  // again at the next layout.
  button->setEnabled(enabled);
  kept.disabled = !enabled;
  apply(kept);
}
