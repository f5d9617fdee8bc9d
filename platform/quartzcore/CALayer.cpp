#include "quartzcore/CALayer.h"

#include "foundation/NSThread.h"
#include "quartzcore/CATransaction.h"

#include <algorithm>

// Layer properties take their new values at once. Where the platform would
// have started an implicit animation towards the value (a layer that backs
// no view, changed with actions enabled) the change is counted instead.

std::shared_ptr<CALayer> CALayer::layer() { return alloc<CALayer>(); }

void CALayer::propertyWillChange([[maybe_unused]] const char *message) {
  NS_REQUIRES_MAIN_THREAD(message);
  if (!backsView_ && !CATransaction::disableActions())
    ++implicitAnimations_;
}

int platform::testing::implicitAnimationCount(const CALayer &layer) {
  return layer.implicitAnimations_;
}

void CALayer::setBounds(CGRect bounds) {
  propertyWillChange("-[CALayer setBounds:]");
  bounds_ = bounds;
}

void CALayer::setPosition(CGPoint position) {
  propertyWillChange("-[CALayer setPosition:]");
  position_ = position;
}

void CALayer::setAnchorPoint(CGPoint anchorPoint) {
  propertyWillChange("-[CALayer setAnchorPoint:]");
  anchorPoint_ = anchorPoint;
}

CGRect CALayer::frame() const {
  return {{position_.x - anchorPoint_.x * bounds_.size.width,
           position_.y - anchorPoint_.y * bounds_.size.height},
          bounds_.size};
}

void CALayer::setFrame(CGRect frame) {
  propertyWillChange("-[CALayer setFrame:]");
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

void CALayer::setBackgroundColor(CGColorRef color) {
  propertyWillChange("-[CALayer setBackgroundColor:]");
  backgroundColor_ = std::move(color);
}

void CALayer::setOpacity(float opacity) {
  propertyWillChange("-[CALayer setOpacity:]");
  opacity_ = opacity;
}

void CALayer::setTransform(const CATransform3D &transform) {
  propertyWillChange("-[CALayer setTransform:]");
  transform_ = transform;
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

NS_IMPLEMENT_CLASS(CALayer, NSObject) {}
