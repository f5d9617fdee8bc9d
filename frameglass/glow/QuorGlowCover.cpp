#include "glow/QuorGlowCover.h"

#include "frameworks/QuartzCore.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The largest corner a titled window takes on each release (on macOS 26, a
// window with a toolbar's), so the cover never reaches into a corner that
// shows.
constexpr double kTitledWindowCornerRadius26 = 26;
constexpr double kTitledWindowCornerRadius15 = 10;

// The corner the window server rounds the window's frame with: a titled
// window's out of full screen, at its release's radius; others are square.
double windowCornerRadius(NS::Window *window) {
  NSWindowStyleMask style = window->styleMask();
  if (!(style & NSWindowStyleMaskTitled) || (style & NSWindowStyleMaskFullScreen))
    return 0;
  return NS::ProcessInfo::processInfo()->operatingSystemVersion().majorVersion >= 26
             ? kTitledWindowCornerRadius26
             : kTitledWindowCornerRadius15;
}

NS::String *key(const char *name) { return NS::String::stringWithUTF8String(name); }

// Backdrops that show what lies behind the window, the glass one by name,
// as older systems do not have it.
bool showsWhatLiesBehind(NS::View *view) {
  if (view->isKindOfClass(NS::VisualEffectView::cls()))
    return true;
  Class glass = objc_lookUpClass("NSGlassEffectView");
  return glass && view->isKindOfClass(glass);
}

struct QuorGlowCoverWatchState {
  // The watch itself, the observer of every key.
  NS::Object *_owner = nullptr;
  objc::Weak<NS::Window> _parent;
  // Every view of the parent's content, each observed for its subviews.
  std::vector<objc::Owned<NS::View>> _views;
  bool _watching = false;
  bool _stale = true;
  bool _drawsOpaquely = false;

  void keyValueChanged(NS::Object *) { _stale = true; }
  void watch(NS::Window *parent);
  void stopWatching();
  bool observeTree(NS::View *view);
  ~QuorGlowCoverWatchState() { stopWatching(); }
};

constexpr const char *kWindowKeys[] = {"alphaValue", "opaque", "contentView"};

// True when the view or one below it shows what lies behind the window; each
// view visited is observed, so a change anywhere in the tree is heard.
bool QuorGlowCoverWatchState::observeTree(NS::View *view) {
  view->addObserverForKeyPath(_owner, key("subviews"), 0, nullptr);
  _views.push_back(objc::Owned<NS::View>::retain(view));
  bool shows = showsWhatLiesBehind(view);
  NS::Array *subviews = view->subviews();
  for (NSUInteger i = 0, n = subviews->count(); i < n; ++i)
    shows = observeTree(objc::as<NS::View>(subviews->objectAtIndex(i))) || shows;
  return shows;
}

void QuorGlowCoverWatchState::stopWatching() {
  for (auto &view : _views)
    view->removeObserverForKeyPath(_owner, key("subviews"), nullptr);
  _views.clear();
  if (NS::Window *parent = _parent.load(); parent && _watching)
    for (const char *name : kWindowKeys)
      parent->removeObserverForKeyPath(_owner, key(name), nullptr);
  _watching = false;
}

void QuorGlowCoverWatchState::watch(NS::Window *parent) {
  stopWatching();
  _parent = objc::Weak<NS::Window>(parent);
  for (const char *name : kWindowKeys)
    parent->addObserverForKeyPath(_owner, key(name), 0, nullptr);
  _watching = true;
  NS::View *content = parent->contentView();
  bool showsThrough = content && observeTree(content);
  _drawsOpaquely = parent->isOpaque() && parent->alphaValue() >= 1 && !showsThrough;
  _stale = false;
}

Class watchClass() {
  static const Class cls =
      NS::observingStateOwningClass<QuorGlowCoverWatchState>("QuorGlowCoverWatch");
  return cls;
}

} // namespace

objc::Owned<NS::Object> QuorGlowMakeCoverWatch() {
  auto *fields = new QuorGlowCoverWatchState;
  auto watch = NS::makeStateOwner(watchClass(), fields);
  fields->_owner = watch.get();
  return watch;
}

CGRect QuorGlowParentCover(NS::Object *watch, NS::Window *overlay) {
  NS::Window *parent = overlay ? overlay->parentWindow() : nullptr;
  if (!parent)
    return CGRectZero;
  auto &fields = *NS::stateOf<QuorGlowCoverWatchState>(watch->object());
  if (fields._stale || fields._parent.load() != parent)
    fields.watch(parent);
  if (!fields._drawsOpaquely)
    return CGRectZero;
  double corner = windowCornerRadius(parent);
  if (NS::View *content = parent->contentView())
    if (CA::Layer *layer = content->layer())
      corner = std::max(corner, layer->cornerRadius());
  CGRect frame = parent->frame();
  CGPoint own = overlay->frame().origin;
  CGRect inOverlay = {{frame.origin.x - own.x, frame.origin.y - own.y}, frame.size};
  CGRect cover = CGRectInset(inOverlay, corner, corner);
  // An inset past the frame's middle leaves nothing covered; so does NaN.
  return cover.size.width > 0 && cover.size.height > 0 ? cover : CGRectZero;
}
