#include "appkit/NSView.h"

#include "ProcessState.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/NSString.h"

#include "appkit/NSWindow.h"
#include "objc/KeyValueObserving.h"
#include "objc/Methods.h"
#include "quartzcore/CALayer.h"
#include "quartzcore/CATransaction.h"

#include <algorithm>
#include <cmath>
#include <utility>

std::shared_ptr<NSView> NSView::initWithFrame(NSRect frame) {
  frame_ = frame;
  bounds_ = {{0, 0}, frame.size};
  return self<NSView>();
}

void NSView::setFrame(NSRect frame) {
  NSRect oldFrame = frame_;
  NSSize oldSize = bounds_.size;
  frame_ = frame;
  bounds_.size = frame.size;
  if (oldFrame != frame)
    updateLayerGeometry();
  needsLayerSync();
  if (oldSize != frame.size) {
    if (autoresizesSubviews_)
      resizeSubviewsWithOldSize(oldSize);
    setNeedsLayout(true);
  }
  if (postsFrameChangedNotifications_ && oldFrame != frame)
    NSNotificationCenter::defaultCenter()->postNotificationName(
        platform::NSViewFrameDidChangeNotification, shared_from_this());
}

void NSView::setFrameOrigin(NSPoint origin) { setFrame({origin, frame_.size}); }

void NSView::setFrameSize(NSSize size) { setFrame({frame_.origin, size}); }

void NSView::resizeSubviewsWithOldSize(NSSize oldSize) {
  auto subviews = subviews_;
  for (auto &subview : subviews)
    subview->resizeWithOldSuperviewSize(oldSize);
}

namespace {
// Spreads a change of the superview's length over the flexible parts of one
// axis (leading margin, length, trailing margin) in proportion to their
// present sizes, or evenly when those are all zero.
void resizeAxis(CGFloat oldSuper, CGFloat newSuper, bool leadingFlexible, bool lengthFlexible,
                bool trailingFlexible, CGFloat &origin, CGFloat &length) {
  CGFloat delta = newSuper - oldSuper;
  int flexible = leadingFlexible + lengthFlexible + trailingFlexible;
  if (delta == 0 || flexible == 0)
    return;
  CGFloat leading = leadingFlexible ? std::max<CGFloat>(origin, 0) : 0;
  CGFloat size = lengthFlexible ? std::max<CGFloat>(length, 0) : 0;
  CGFloat trailing = trailingFlexible ? std::max<CGFloat>(oldSuper - origin - length, 0) : 0;
  CGFloat total = leading + size + trailing;
  auto share = [&](bool isFlexible, CGFloat part) -> CGFloat {
    if (!isFlexible)
      return 0;
    return total > 0 ? delta * part / total : delta / flexible;
  };
  origin += share(leadingFlexible, leading);
  length += share(lengthFlexible, size);
}
} // namespace

void NSView::resizeWithOldSuperviewSize(NSSize oldSize) {
  auto parent = superview();
  if (!parent || autoresizingMask_ == NSViewNotSizable)
    return;
  NSSize newSize = parent->bounds().size;
  NSRect frame = frame_;
  auto mask = autoresizingMask_;
  resizeAxis(oldSize.width, newSize.width, mask & NSViewMinXMargin, mask & NSViewWidthSizable,
             mask & NSViewMaxXMargin, frame.origin.x, frame.size.width);
  resizeAxis(oldSize.height, newSize.height, mask & NSViewMinYMargin, mask & NSViewHeightSizable,
             mask & NSViewMaxYMargin, frame.origin.y, frame.size.height);
  setFrame(frame);
}

void NSView::addSubview(const std::shared_ptr<NSView> &view) {
  addSubview(view, NSWindowAbove, nullptr);
}

void NSView::addSubview(const std::shared_ptr<NSView> &view, NSWindowOrderingMode place,
                        const std::shared_ptr<NSView> &relativeTo) {
  if (!view || view.get() == this || isDescendantOf(*view))
    return;
  auto keep = view;
  if (view->superview().get() != this)
    view->removeFromSuperview();
  else
    std::erase(subviews_, view);
  auto anchor = std::find(subviews_.begin(), subviews_.end(), relativeTo);
  if (!relativeTo || anchor == subviews_.end())
    subviews_.insert(place == NSWindowBelow ? subviews_.begin() : subviews_.end(), view);
  else
    subviews_.insert(place == NSWindowBelow ? anchor : anchor + 1, view);
  view->superview_ = self<NSView>();
  view->setWindowRecursively(window());
  platform::didChangeValueForKey(objcObject(), "subviews");
}

void NSView::removeFromSuperview() {
  auto parent = superview();
  if (!parent)
    return;
  auto keep = self<NSView>();
  std::erase(parent->subviews_, keep);
  superview_.reset();
  setWindowRecursively(nullptr);
  platform::didChangeValueForKey(parent->objcObject(), "subviews");
}

bool NSView::isDescendantOf(const NSView &view) const {
  for (auto v = superview(); v; v = v->superview())
    if (v.get() == &view)
      return true;
  return false;
}

void NSView::setWindowRecursively(const std::shared_ptr<NSWindow> &window) {
  if (window_.lock() == window)
    return;
  std::vector<std::shared_ptr<NSView>> moved;
  id windowObject = window ? window->objcObject() : nullptr;
  auto visit = [&](auto &&self, const std::shared_ptr<NSView> &view) -> void {
    platform::sendMessage(*view, "viewWillMoveToWindow:", windowObject);
    view->window_ = window;
    moved.push_back(view);
    for (auto &subview : view->subviews_)
      self(self, subview);
  };
  visit(visit, this->self<NSView>());
  for (auto &view : moved) {
    view->updateBackingLayer();
    platform::sendMessage(*view, "viewDidMoveToWindow");
    if (view->needsLayout_ && window)
      window->setViewsNeedLayout();
  }
}

void NSView::drawRect(NSRect) {}

void NSView::setWantsLayer(bool wantsLayer) {
  wantsLayer_ = wantsLayer;
  updateBackingLayer();
}

void NSView::updateBackingLayer() {
  if (!wantsLayer_ && !window()) {
    layer_.reset();
    return;
  }
  if (layer_)
    return;
  {
    // A subclass made at run time may make its own; the message's result is
    // autoreleased, and views enter windows where no pool is in place.
    platform::AutoreleaseScope pool;
    layer_ =
        platform::objectArgument<CALayer>(platform::sendMessage<id>(*this, "makeBackingLayer"));
  }
  if (!layer_)
    return;
  layer_->setBacksView(true);
  layer_->setDelegate(self<NSView>());
  updateLayerGeometry();
}

void NSView::setBoundsOrigin(NSPoint origin) {
  bounds_.origin = origin;
  updateLayerGeometry();
  needsLayerSync();
}

void NSView::setAlphaValue(CGFloat alpha) {
  alphaValue_ = alpha;
  if (layer_)
    layer_->setOpacity(static_cast<float>(std::clamp<CGFloat>(alpha, 0, 1)));
  needsLayerSync();
}

void NSView::needsLayerSync() {
  auto &views = platform::state().layersToSync;
  if (layer_ && (views.empty() || views.back().lock().get() != this))
    views.push_back(weakSelf<NSView>());
}

void platform::commitViewLayers() {
  auto views = std::exchange(platform::state().layersToSync, {});
  for (auto &weak : views)
    if (auto view = weak.lock(); view && view->layer_) {
      view->updateLayerGeometry();
      CATransaction::begin();
      CATransaction::setDisableActions(true);
      view->layer_->setOpacity(static_cast<float>(std::clamp<CGFloat>(view->alphaValue_, 0, 1)));
      CATransaction::commit();
    }
}

std::shared_ptr<CALayer> NSView::makeBackingLayer() { return CALayer::layer(); }

// AppKit owns a backing layer's geometry: each sync anchors it at the view's
// origin, puts it at the frame and drops any transform, without animating.
void NSView::updateLayerGeometry() {
  if (!layer_)
    return;
  CATransaction::begin();
  CATransaction::setDisableActions(true);
  layer_->setAnchorPoint({0, 0});
  layer_->setBounds({bounds_.origin, frame_.size});
  layer_->setPosition(frame_.origin);
  layer_->setTransform(CATransform3DIdentity);
  CATransaction::commit();
}

NSPoint NSView::pointFromSuperview(NSPoint p) const {
  auto parent = superview();
  bool sameFlip = isFlipped() == (parent && parent->isFlipped());
  CGFloat y = sameFlip ? p.y - frame_.origin.y : frame_.origin.y + frame_.size.height - p.y;
  return {p.x - frame_.origin.x + bounds_.origin.x, y + bounds_.origin.y};
}

NSPoint NSView::pointToSuperview(NSPoint p) const {
  auto parent = superview();
  bool sameFlip = isFlipped() == (parent && parent->isFlipped());
  CGFloat local = p.y - bounds_.origin.y;
  CGFloat y = sameFlip ? local + frame_.origin.y : frame_.origin.y + frame_.size.height - local;
  return {p.x - bounds_.origin.x + frame_.origin.x, y};
}

std::shared_ptr<NSView> NSView::hitTest(NSPoint point) {
  if (hidden_ || !NSPointInRect(point, frame_))
    return nullptr;
  if (auto hit = hitTestSubviews(pointFromSuperview(point), nullptr))
    return hit;
  return self<NSView>();
}

std::shared_ptr<NSView> NSView::hitTestSubviews(NSPoint point, const NSView *skipped) const {
  // A subview of a class made at run time may answer hitTest: itself; what
  // the message autoreleases goes with the pool of each step.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    if (it->get() == skipped)
      continue;
    platform::AutoreleaseScope pool;
    if (auto hit =
            platform::objectArgument<NSView>(platform::sendMessage<id>(**it, "hitTest:", point)))
      return hit;
  }
  return nullptr;
}

bool NSView::mouseDownCanMoveWindow() { return !platform::sendMessage<bool>(*this, "isOpaque"); }

NSPoint NSView::convertPointFromView(NSPoint point, const std::shared_ptr<NSView> &view) const {
  for (const NSView *v = view.get(); v; v = v->superview().get())
    point = v->pointToSuperview(point);
  std::vector<const NSView *> chain;
  for (const NSView *v = this; v; v = v->superview().get())
    chain.push_back(v);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    point = (*it)->pointFromSuperview(point);
  return point;
}

NSPoint NSView::convertPointToView(NSPoint point, const std::shared_ptr<NSView> &view) const {
  for (const NSView *v = this; v; v = v->superview().get())
    point = v->pointToSuperview(point);
  if (!view)
    return point;
  std::vector<const NSView *> chain;
  for (const NSView *v = view.get(); v; v = v->superview().get())
    chain.push_back(v);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    point = (*it)->pointFromSuperview(point);
  return point;
}

void NSView::setNeedsLayout(bool needsLayout) {
  needsLayout_ = needsLayout;
  if (needsLayout)
    if (auto w = window())
      w->setViewsNeedLayout();
}

void NSView::layoutSubtreeIfNeeded() {
  auto keep = self<NSView>();
  if (needsLayout_) {
    needsLayout_ = false;
    platform::sendMessage(*this, "layout");
  }
  auto subviews = subviews_;
  for (auto &subview : subviews)
    subview->layoutSubtreeIfNeeded();
}

bool NSView::inLiveResize() const {
  auto w = window();
  return w && w->inLiveResize();
}

std::shared_ptr<NSResponder> NSView::nextResponder() const {
  if (auto parent = superview())
    return parent;
  return window();
}

namespace {
// Where the class's C++ interface overloads a name, the messages pick one.
constexpr void (NSView::*addSubviewOnTop)(const std::shared_ptr<NSView> &) = &NSView::addSubview;
constexpr void (NSView::*addSubviewPositioned)(
    const std::shared_ptr<NSView> &, NSWindowOrderingMode,
    const std::shared_ptr<NSView> &) = &NSView::addSubview;

bool isDescendantOf(id self, SEL, id view) {
  auto other = platform::objectArgument<NSView>(view);
  return other && platform::selfAs<NSView>(self)->isDescendantOf(*other);
}

// nil: from the window's base coordinates. Views are not rotated here, so
// two corners give the rectangle.
CGRect convertRectFromView(id self, SEL, CGRect rect, id view) {
  auto from = view ? platform::objectArgument<NSView>(view) : nullptr;
  auto *to = platform::selfAs<NSView>(self);
  NSPoint a = to->convertPointFromView(rect.origin, from);
  NSPoint b = to->convertPointFromView(
      {rect.origin.x + rect.size.width, rect.origin.y + rect.size.height}, from);
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}
} // namespace

NS_IMPLEMENT_CLASS(NSView, NSResponder) {
  using namespace platform;
  initMethod<&NSView::initWithFrame>(cls, "initWithFrame:");
  method<&NSView::frame>(cls, "frame");
  method<&NSView::setFrame>(cls, "setFrame:");
  method<&NSView::setFrameOrigin>(cls, "setFrameOrigin:");
  method<&NSView::setFrameSize>(cls, "setFrameSize:");
  method<&NSView::bounds>(cls, "bounds");
  method<&NSView::setBoundsOrigin>(cls, "setBoundsOrigin:");
  method<&NSView::subviews>(cls, "subviews");
  method<&NSView::superview>(cls, "superview");
  method<&NSView::window>(cls, "window");
  method<addSubviewOnTop>(cls, "addSubview:");
  method<addSubviewPositioned>(cls, "addSubview:positioned:relativeTo:");
  method<&NSView::removeFromSuperview>(cls, "removeFromSuperview");
  rawMethod<&isDescendantOf>(cls, "isDescendantOf:");
  rawMethod<&convertRectFromView>(cls, "convertRect:fromView:");
  method<&NSView::isFlipped>(cls, "isFlipped");
  method<&NSView::isOpaque>(cls, "isOpaque");
  method<&NSView::acceptsFirstMouse>(cls, "acceptsFirstMouse:");
  method<&NSView::mouseDownCanMoveWindow>(cls, "mouseDownCanMoveWindow");
  method<&NSView::drawRect>(cls, "drawRect:");
  method<&NSView::wantsLayer>(cls, "wantsLayer");
  method<&NSView::setWantsLayer>(cls, "setWantsLayer:");
  method<&NSView::layer>(cls, "layer");
  method<&NSView::makeBackingLayer>(cls, "makeBackingLayer");
  method<&NSView::clipsToBounds>(cls, "clipsToBounds");
  method<&NSView::setClipsToBounds>(cls, "setClipsToBounds:");
  method<&NSView::identifier>(cls, "identifier");
  method<&NSView::setIdentifier>(cls, "setIdentifier:");
  method<&NSView::autoresizingMask>(cls, "autoresizingMask");
  method<&NSView::setAutoresizingMask>(cls, "setAutoresizingMask:");
  method<&NSView::autoresizesSubviews>(cls, "autoresizesSubviews");
  method<&NSView::setAutoresizesSubviews>(cls, "setAutoresizesSubviews:");
  method<&NSView::resizeSubviewsWithOldSize>(cls, "resizeSubviewsWithOldSize:");
  method<&NSView::resizeWithOldSuperviewSize>(cls, "resizeWithOldSuperviewSize:");
  method<&NSView::isHidden>(cls, "isHidden");
  method<&NSView::setHidden>(cls, "setHidden:");
  method<&NSView::alphaValue>(cls, "alphaValue");
  method<&NSView::setAlphaValue>(cls, "setAlphaValue:");
  method<&NSView::postsFrameChangedNotifications>(cls, "postsFrameChangedNotifications");
  method<&NSView::setPostsFrameChangedNotifications>(cls, "setPostsFrameChangedNotifications:");
  method<&NSView::hitTest>(cls, "hitTest:");
  method<&NSView::convertPointFromView>(cls, "convertPoint:fromView:");
  method<&NSView::convertPointToView>(cls, "convertPoint:toView:");
  method<&NSView::needsLayout>(cls, "needsLayout");
  method<&NSView::setNeedsLayout>(cls, "setNeedsLayout:");
  method<&NSView::layout>(cls, "layout");
  method<&NSView::layoutSubtreeIfNeeded>(cls, "layoutSubtreeIfNeeded");
  method<&NSView::updateTrackingAreas>(cls, "updateTrackingAreas");
  method<&NSView::viewWillMoveToWindow>(cls, "viewWillMoveToWindow:");
  method<&NSView::viewDidMoveToWindow>(cls, "viewDidMoveToWindow");
  method<&NSView::viewDidChangeBackingProperties>(cls, "viewDidChangeBackingProperties");
  method<&NSView::viewWillStartLiveResize>(cls, "viewWillStartLiveResize");
  method<&NSView::viewDidEndLiveResize>(cls, "viewDidEndLiveResize");
  method<&NSView::inLiveResize>(cls, "inLiveResize");
}

std::vector<std::shared_ptr<NSView>> platform::viewTree(const std::shared_ptr<NSView> &root) {
  std::vector<std::shared_ptr<NSView>> views;
  auto collect = [&](auto &&collect, const std::shared_ptr<NSView> &view) -> void {
    views.push_back(view);
    for (auto &subview : view->subviews())
      collect(collect, subview);
  };
  collect(collect, root);
  return views;
}

const std::string platform::NSViewFrameDidChangeNotification = "NSViewFrameDidChangeNotification";

extern "C" {
extern id const NSViewFrameDidChangeNotification;
id const NSViewFrameDidChangeNotification =
    platform::constantString(platform::NSViewFrameDidChangeNotification);
}
