#pragma once

#include "foundation/CGGeometry.h"
#include "objc/NSObject.h"
#include "quartzcore/CATransform3D.h"
#include "quartzcore/CGColor.h"

#include <memory>
#include <vector>

class CALayer;

namespace platform::testing {
int implicitAnimationCount(const CALayer &layer);
}

class CALayer : public NSObject {
  NS_CLASS(CALayer, NSObject)

public:
  static std::shared_ptr<CALayer> layer();

  // Bounds, position, frame and transform that are not finite raise
  // CALayerInvalidGeometry, as on the platform.
  CGRect bounds() const { return bounds_; }
  void setBounds(CGRect bounds);
  CGPoint position() const { return position_; }
  void setPosition(CGPoint position);
  CGPoint anchorPoint() const { return anchorPoint_; }
  void setAnchorPoint(CGPoint anchorPoint);
  // Derived from bounds, position and anchor point; the transform is ignored,
  // as on the platform.
  CGRect frame() const;
  void setFrame(CGRect frame);

  CGFloat cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(CGFloat radius);
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool masks);

  CGColorRef backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(CGColorRef color);
  float opacity() const { return opacity_; }
  // Clamped to 0…1.
  void setOpacity(float opacity);
  CATransform3D transform() const { return transform_; }
  void setTransform(const CATransform3D &transform);
  CGFloat contentsScale() const { return contentsScale_; }
  void setContentsScale(CGFloat scale);
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  // The layer shows only where the mask, drawn in the layer's own
  // coordinates, has alpha; the mask is in no layer tree of its own.
  const std::shared_ptr<CALayer> &mask() const { return mask_; }
  void setMask(const std::shared_ptr<CALayer> &mask);

  const std::vector<std::shared_ptr<CALayer>> &sublayers() const { return sublayers_; }
  std::shared_ptr<CALayer> superlayer() const { return superlayer_.lock(); }
  void addSublayer(const std::shared_ptr<CALayer> &layer);
  void removeFromSuperlayer();

  // A view's backing layer has the view as its delegate, held weakly.
  std::shared_ptr<NSObject> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<NSObject> &delegate) { delegate_ = delegate; }

  // A view's backing layer: AppKit gives it no implicit animations outside
  // an animation context that allows them.
  bool backsView() const { return backsView_; }
  void setBacksView(bool backsView) { backsView_ = backsView; }

protected:
  // Every property change: checks the thread and records an implicit
  // animation where the platform would have started one.
  void propertyWillChange(const char *message);

private:
  CGRect bounds_{};
  CGPoint position_{};
  CGPoint anchorPoint_{0.5, 0.5};
  CGFloat cornerRadius_ = 0;
  bool masksToBounds_ = false;
  CGColorRef backgroundColor_;
  float opacity_ = 1;
  CATransform3D transform_ = CATransform3DIdentity;
  CGFloat contentsScale_ = 1;
  bool hidden_ = false;
  bool backsView_ = false;
  int implicitAnimations_ = 0;
  friend int platform::testing::implicitAnimationCount(const CALayer &layer);
  std::vector<std::shared_ptr<CALayer>> sublayers_;
  std::weak_ptr<CALayer> superlayer_;
  std::weak_ptr<NSObject> delegate_;
  std::shared_ptr<CALayer> mask_;
};
