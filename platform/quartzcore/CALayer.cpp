#include "quartzcore/CALayer.h"

#include "appkit/Animations.h"
#include "appkit/NSAnimationContext.h"
#include "foundation/NSThread.h"
#include "objc/KeyValueObserving.h"
#include "objc/Methods.h"
#include "objc/NSException.h"
#include "quartzcore/CATransaction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

// Layer properties take their new values at once. Where the platform would
// have started an implicit animation towards the value (changed with actions
// enabled, on a layer that backs no view or inside an animation context that
// allows views' layers to animate) the change is counted instead.

namespace {

// The platform raises CALayerInvalidGeometry for geometry that is not
// finite.
void requireFinite(const char *property, std::initializer_list<CGFloat> values,
                   std::size_t perGroup) {
  bool nan = false, finite = true;
  for (CGFloat value : values) {
    nan = nan || std::isnan(value);
    finite = finite && std::isfinite(value);
  }
  if (finite)
    return;
  std::string shown;
  std::size_t index = 0;
  for (CGFloat value : values) {
    if (index > 0)
      shown += index % perGroup == 0 ? "; " : " ";
    char number[32];
    std::snprintf(number, sizeof number, "%g", static_cast<double>(value));
    shown += number;
    ++index;
  }
  NSException::raise(CALayerInvalidGeometry, std::string("CALayer ") + property +
                                                 (nan ? " contains NaN: [" : " is not finite: [") +
                                                 shown + "]");
}

void requireFinite(const char *property, CGRect rect) {
  requireFinite(property, {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height}, 2);
}

} // namespace

std::shared_ptr<CALayer> CALayer::layer() { return alloc<CALayer>(); }

namespace {
// The view a backing layer belongs to answers for its actions: none unless
// the current animation context allows them.
bool viewsAnimateImplicitly() {
  auto &contexts = platform::Animations::shared().contexts;
  return !contexts.empty() && contexts.back()->allowsImplicitAnimation();
}
} // namespace

void CALayer::propertyWillChange([[maybe_unused]] const char *message) {
  NS_REQUIRES_MAIN_THREAD(message);
  if (!CATransaction::disableActions() && (!backsView_ || viewsAnimateImplicitly()))
    ++implicitAnimations_;
}

int platform::testing::implicitAnimationCount(const CALayer &layer) {
  return layer.implicitAnimations_;
}

void CALayer::setBounds(CGRect bounds) {
  propertyWillChange("-[CALayer setBounds:]");
  requireFinite("bounds", bounds);
  bounds_ = bounds;
  platform::didChangeValueForKey(objcObject(), "bounds");
}

void CALayer::setPosition(CGPoint position) {
  propertyWillChange("-[CALayer setPosition:]");
  requireFinite("position", {position.x, position.y}, 2);
  position_ = position;
  platform::didChangeValueForKey(objcObject(), "position");
}

void CALayer::setAnchorPoint(CGPoint anchorPoint) {
  propertyWillChange("-[CALayer setAnchorPoint:]");
  anchorPoint_ = anchorPoint;
  platform::didChangeValueForKey(objcObject(), "anchorPoint");
}

CGRect CALayer::frame() const {
  return {{position_.x - anchorPoint_.x * bounds_.size.width,
           position_.y - anchorPoint_.y * bounds_.size.height},
          bounds_.size};
}

void CALayer::setFrame(CGRect frame) {
  propertyWillChange("-[CALayer setFrame:]");
  requireFinite("frame", frame);
  frame = CGRectStandardize(frame);
  bounds_.size = frame.size;
  position_ = {frame.origin.x + anchorPoint_.x * frame.size.width,
               frame.origin.y + anchorPoint_.y * frame.size.height};
}

void CALayer::setCornerRadius(CGFloat radius) {
  propertyWillChange("-[CALayer setCornerRadius:]");
  cornerRadius_ = radius;
}

void CALayer::setMasksToBounds(bool masks) {
  propertyWillChange("-[CALayer setMasksToBounds:]");
  masksToBounds_ = masks;
}

void CALayer::setMask(const std::shared_ptr<CALayer> &mask) {
  propertyWillChange("-[CALayer setMask:]");
  mask_ = mask;
}

void CALayer::setBackgroundColor(CGColorRef color) {
  propertyWillChange("-[CALayer setBackgroundColor:]");
  backgroundColor_ = std::move(color);
}

void CALayer::setOpacity(float opacity) {
  propertyWillChange("-[CALayer setOpacity:]");
  opacity_ = std::clamp(opacity, 0.0f, 1.0f);
  platform::didChangeValueForKey(objcObject(), "opacity");
}

void CALayer::setTransform(const CATransform3D &transform) {
  propertyWillChange("-[CALayer setTransform:]");
  const CATransform3D &t = transform;
  requireFinite("transform",
                {t.m11, t.m12, t.m13, t.m14, t.m21, t.m22, t.m23, t.m24, t.m31, t.m32, t.m33, t.m34,
                 t.m41, t.m42, t.m43, t.m44},
                4);
  transform_ = transform;
  platform::didChangeValueForKey(objcObject(), "transform");
}

void CALayer::setContentsScale(CGFloat scale) {
  propertyWillChange("-[CALayer setContentsScale:]");
  contentsScale_ = scale;
}

void CALayer::setHidden(bool hidden) {
  propertyWillChange("-[CALayer setHidden:]");
  hidden_ = hidden;
}

void CALayer::addSublayer(const std::shared_ptr<CALayer> &layer) {
  propertyWillChange("-[CALayer addSublayer:]");
  if (!layer || layer.get() == this)
    return;
  layer->removeFromSuperlayer();
  sublayers_.push_back(layer);
  layer->superlayer_ = self<CALayer>();
}

void CALayer::removeFromSuperlayer() {
  auto parent = superlayer_.lock();
  if (!parent)
    return;
  auto keep = self<CALayer>();
  std::erase(parent->sublayers_, keep);
  superlayer_.reset();
}

namespace {
// As on the platform, an autoreleased [[self alloc] init]: sent to a
// subclass, it makes one of the subclass.
id makeLayer(id cls, SEL) {
  id layer = platform::sendMessage<id>(platform::sendMessage<id>(cls, "alloc"), "init");
  return platform::sendMessage<id>(layer, "autorelease");
}
} // namespace

NS_IMPLEMENT_CLASS(CALayer, NSObject) {
  using namespace platform;
  rawClassMethod<&makeLayer>(cls, "layer");
  method<&CALayer::bounds>(cls, "bounds");
  method<&CALayer::setBounds>(cls, "setBounds:");
  method<&CALayer::position>(cls, "position");
  method<&CALayer::setPosition>(cls, "setPosition:");
  method<&CALayer::anchorPoint>(cls, "anchorPoint");
  method<&CALayer::setAnchorPoint>(cls, "setAnchorPoint:");
  method<&CALayer::frame>(cls, "frame");
  method<&CALayer::setFrame>(cls, "setFrame:");
  method<&CALayer::cornerRadius>(cls, "cornerRadius");
  method<&CALayer::setCornerRadius>(cls, "setCornerRadius:");
  method<&CALayer::masksToBounds>(cls, "masksToBounds");
  method<&CALayer::setMasksToBounds>(cls, "setMasksToBounds:");
  method<&CALayer::backgroundColor>(cls, "backgroundColor");
  method<&CALayer::setBackgroundColor>(cls, "setBackgroundColor:");
  method<&CALayer::opacity>(cls, "opacity");
  method<&CALayer::setOpacity>(cls, "setOpacity:");
  method<&CALayer::transform>(cls, "transform");
  method<&CALayer::setTransform>(cls, "setTransform:");
  method<&CALayer::contentsScale>(cls, "contentsScale");
  method<&CALayer::setContentsScale>(cls, "setContentsScale:");
  method<&CALayer::isHidden>(cls, "isHidden");
  method<&CALayer::setHidden>(cls, "setHidden:");
  method<&CALayer::mask>(cls, "mask");
  method<&CALayer::setMask>(cls, "setMask:");
  method<&CALayer::sublayers>(cls, "sublayers");
  method<&CALayer::superlayer>(cls, "superlayer");
  method<&CALayer::addSublayer>(cls, "addSublayer:");
  method<&CALayer::removeFromSuperlayer>(cls, "removeFromSuperlayer");
}
