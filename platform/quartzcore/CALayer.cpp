#include "quartzcore/CALayer.h"

#include "foundation/NSThread.h"

#include <algorithm>

// Layer properties change at once here. The platform would animate some of
// them implicitly outside a transaction with actions disabled; the libraries
// always disable actions, and nothing reads an in-flight implicit animation.

std::shared_ptr<CALayer> CALayer::layer() { return alloc<CALayer>(); }

void CALayer::requireMainThread([[maybe_unused]] const char *message) const {
  NS_REQUIRES_MAIN_THREAD(message);
}

void CALayer::setBounds(CGRect bounds) {
  requireMainThread("-[CALayer setBounds:]");
  bounds_ = bounds;
}

void CALayer::setPosition(CGPoint position) {
  requireMainThread("-[CALayer setPosition:]");
  position_ = position;
}

void CALayer::setAnchorPoint(CGPoint anchorPoint) {
  requireMainThread("-[CALayer setAnchorPoint:]");
  anchorPoint_ = anchorPoint;
}

CGRect CALayer::frame() const {
  return {{position_.x - anchorPoint_.x * bounds_.size.width,
           position_.y - anchorPoint_.y * bounds_.size.height},
          bounds_.size};
}

void CALayer::setFrame(CGRect frame) {
  requireMainThread("-[CALayer setFrame:]");
  frame = CGRectStandardize(frame);
  bounds_.size = frame.size;
  position_ = {frame.origin.x + anchorPoint_.x * frame.size.width,
               frame.origin.y + anchorPoint_.y * frame.size.height};
}

void CALayer::setCornerRadius(CGFloat radius) {
  requireMainThread("-[CALayer setCornerRadius:]");
  cornerRadius_ = radius;
}

void CALayer::setMasksToBounds(bool masks) {
  requireMainThread("-[CALayer setMasksToBounds:]");
  masksToBounds_ = masks;
}

void CALayer::setBackgroundColor(CGColorRef color) {
  requireMainThread("-[CALayer setBackgroundColor:]");
  backgroundColor_ = std::move(color);
}

void CALayer::setOpacity(float opacity) {
  requireMainThread("-[CALayer setOpacity:]");
  opacity_ = opacity;
}

void CALayer::setTransform(const CATransform3D &transform) {
  requireMainThread("-[CALayer setTransform:]");
  transform_ = transform;
}

void CALayer::setContentsScale(CGFloat scale) {
  requireMainThread("-[CALayer setContentsScale:]");
  contentsScale_ = scale;
}

void CALayer::setHidden(bool hidden) {
  requireMainThread("-[CALayer setHidden:]");
  hidden_ = hidden;
}

void CALayer::addSublayer(const std::shared_ptr<CALayer> &layer) {
  requireMainThread("-[CALayer addSublayer:]");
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

NS_IMPLEMENT_CLASS(CALayer, NSObject, "setCornerRadius:", "setMasksToBounds:", "setBackgroundColor:", "setOpacity:", "setTransform:", "addSublayer:");
