#pragma once

#include "CoreGraphics.h"
#include "Foundation.h"

struct CATransform3D {
  CGFloat m11, m12, m13, m14;
  CGFloat m21, m22, m23, m24;
  CGFloat m31, m32, m33, m34;
  CGFloat m41, m42, m43, m44;
};

struct CAFrameRateRange {
  float minimum, maximum, preferred;

  static constexpr objc::FixedString objcEncoding{"{CAFrameRateRange=fff}"};
};

extern "C" {
extern const CATransform3D CATransform3DIdentity;
CATransform3D CATransform3DTranslate(CATransform3D t, CGFloat tx, CGFloat ty, CGFloat tz);
CATransform3D CATransform3DScale(CATransform3D t, CGFloat sx, CGFloat sy, CGFloat sz);
// The host's clock, in seconds.
double CACurrentMediaTime(void);
extern NS::String *const kCAGravityResize;
// A CFStringRef, toll-free an NSString.
extern NS::String *const kCGColorSpaceSRGB;
// A CGColorSpaceRef owned by the caller; NULL for an unknown name.
NS::Object *CGColorSpaceCreateWithName(NS::String *name);
}

namespace MTL {
class Device;
class Texture;
} // namespace MTL

enum MTLPixelFormat : NSUInteger { MTLPixelFormatBGRA8Unorm = 80 };

namespace CA {

class Layer : public NS::Object {
public:
  static Class cls() { return objc::classNamed<"CALayer">(); }
  static Layer *layer() { return objc::msg<Layer *, "layer">(cls()); }

  CGRect bounds() const { return objc::msg<CGRect, "bounds">(this); }
  CGRect frame() const { return objc::msg<CGRect, "frame">(this); }
  void setFrame(CGRect frame) { objc::msg<void, "setFrame:">(this, frame); }
  CGPoint position() const { return objc::msg<CGPoint, "position">(this); }
  void setPosition(CGPoint position) { objc::msg<void, "setPosition:">(this, position); }
  CGPoint anchorPoint() const { return objc::msg<CGPoint, "anchorPoint">(this); }
  void setAnchorPoint(CGPoint anchor) { objc::msg<void, "setAnchorPoint:">(this, anchor); }
  CGFloat cornerRadius() const { return objc::msg<CGFloat, "cornerRadius">(this); }
  void setCornerRadius(CGFloat radius) { objc::msg<void, "setCornerRadius:">(this, radius); }
  void setMasksToBounds(bool masks) { objc::msg<void, "setMasksToBounds:">(this, masks); }
  // color: a CGColorRef.
  void setBackgroundColor(NS::Object *color) {
    objc::msg<void, "setBackgroundColor:">(this, color);
  }
  void setOpacity(float opacity) { objc::msg<void, "setOpacity:">(this, opacity); }
  void setTransform(CATransform3D transform) { objc::msg<void, "setTransform:">(this, transform); }
  void setOpaque(bool opaque) { objc::msg<void, "setOpaque:">(this, opaque); }
  CGFloat contentsScale() const { return objc::msg<CGFloat, "contentsScale">(this); }
  void setContentsScale(CGFloat scale) { objc::msg<void, "setContentsScale:">(this, scale); }
  void setContentsGravity(NS::String *gravity) {
    objc::msg<void, "setContentsGravity:">(this, gravity);
  }
  void addSublayer(Layer *layer) { objc::msg<void, "addSublayer:">(this, layer); }
  Layer *mask() const { return objc::msg<Layer *, "mask">(this); }
  void setMask(Layer *mask) { objc::msg<void, "setMask:">(this, mask); }
};

class MetalLayer;

class MetalDrawable : public NS::Object {
public:
  MTL::Texture *texture() const { return objc::msg<MTL::Texture *, "texture">(this); }
  MetalLayer *layer() const { return objc::msg<MetalLayer *, "layer">(this); }
  void present() { objc::msg<void, "present">(this); }
};

class MetalLayer : public Layer {
public:
  static Class cls() { return objc::classNamed<"CAMetalLayer">(); }
  static MetalLayer *layer() { return objc::msg<MetalLayer *, "layer">(cls()); }
  void setDevice(MTL::Device *device) { objc::msg<void, "setDevice:">(this, device); }
  void setPixelFormat(MTLPixelFormat format) { objc::msg<void, "setPixelFormat:">(this, format); }
  void setFramebufferOnly(bool only) { objc::msg<void, "setFramebufferOnly:">(this, only); }
  // colorspace: a CGColorSpaceRef; nil leaves the pixels uncorrected.
  void setColorspace(NS::Object *colorspace) {
    objc::msg<void, "setColorspace:">(this, colorspace);
  }
  CGSize drawableSize() const { return objc::msg<CGSize, "drawableSize">(this); }
  void setDrawableSize(CGSize size) { objc::msg<void, "setDrawableSize:">(this, size); }
  MetalDrawable *nextDrawable() { return objc::msg<MetalDrawable *, "nextDrawable">(this); }
  bool presentsWithTransaction() const { return objc::msg<bool, "presentsWithTransaction">(this); }
  void setPresentsWithTransaction(bool with) {
    objc::msg<void, "setPresentsWithTransaction:">(this, with);
  }
  void setMaximumDrawableCount(NSUInteger count) {
    objc::msg<void, "setMaximumDrawableCount:">(this, count);
  }
};

class MetalDisplayLinkUpdate : public NS::Object {
public:
  MetalDrawable *drawable() const { return objc::msg<MetalDrawable *, "drawable">(this); }
  double targetTimestamp() const { return objc::msg<double, "targetTimestamp">(this); }
};

class MetalDisplayLink : public NS::Object {
public:
  static Class cls() { return objc::classNamed<"CAMetalDisplayLink">(); }
  MetalDisplayLink *initWithMetalLayer(MetalLayer *layer) {
    return objc::msg<MetalDisplayLink *, "initWithMetalLayer:">(this, layer);
  }
  // delegate: held weakly; answers metalDisplayLink:needsUpdate:.
  void setDelegate(NS::Object *delegate) { objc::msg<void, "setDelegate:">(this, delegate); }
  void addToRunLoop(NS::RunLoop *loop, NS::String *mode) {
    objc::msg<void, "addToRunLoop:forMode:">(this, loop, mode);
  }
  void invalidate() { objc::msg<void, "invalidate">(this); }
  void setPaused(bool paused) { objc::msg<void, "setPaused:">(this, paused); }
  void setPreferredFrameRateRange(CAFrameRateRange range) {
    objc::msg<void, "setPreferredFrameRateRange:">(this, range);
  }
};

class Transaction {
public:
  static Class cls() { return objc::classNamed<"CATransaction">(); }
  static void begin() { objc::msg<void, "begin">(cls()); }
  static void commit() { objc::msg<void, "commit">(cls()); }
  static void setDisableActions(bool disable) {
    objc::msg<void, "setDisableActions:">(cls(), disable);
  }
};

// Begins a transaction that is committed when the scope is left, also by
// an exception: one left open would hold back every later change.
class TransactionScope {
public:
  TransactionScope() { Transaction::begin(); }
  ~TransactionScope() { Transaction::commit(); }
  TransactionScope(const TransactionScope &) = delete;
  TransactionScope &operator=(const TransactionScope &) = delete;
};

class MediaTimingFunction : public NS::Object {
public:
  static Class cls() { return objc::classNamed<"CAMediaTimingFunction">(); }
  static MediaTimingFunction *functionWithControlPoints(float c1x, float c1y, float c2x,
                                                        float c2y) {
    return objc::msg<MediaTimingFunction *, "functionWithControlPoints::::">(cls(), c1x, c1y, c2x,
                                                                             c2y);
  }
};

} // namespace CA
