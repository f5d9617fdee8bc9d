#pragma once

#include "foundation/CGGeometry.h"
#include "objc/NSObject.h"

#include <memory>

class NSWindow;

// What a window's animator proxy answers: setting an animatable property
// through it animates the window there with the current animation
// context's duration and timing function. The platform's proxy poses as the
// window itself; C++ needs a type of its own for it.
class NSWindowAnimator : public NSObject {
  NS_CLASS(NSWindowAnimator, NSObject)

public:
  explicit NSWindowAnimator(std::shared_ptr<NSWindow> window) : window_(std::move(window)) {}

  // What the window shows now, as the platform's proxy passes getters on.
  CGFloat alphaValue() const;
  void setAlphaValue(CGFloat alpha);

private:
  std::shared_ptr<NSWindow> window_;
};
