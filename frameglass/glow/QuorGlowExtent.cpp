#include "glow/QuorGlowExtent.h"

#include "glow/QuorClamp.h"

#include <cmath>

CGRect QuorGlowOverlayFrame(CGRect parentFrame, double padding) {
  double pad = QuorClamp(padding, 0, 360);
  double outset = kQuorGlowOutlineOutset + pad;
  return CGRectInset(parentFrame, -outset, -outset);
}

CGSize QuorGlowDrawablePixels(NS::Window *parent, double padding) {
  CGSize size = QuorGlowOverlayFrame(parent->frame(), padding).size;
  CGFloat scale = parent->backingScaleFactor();
  if (scale == 0)
    scale = NS::Screen::mainScreen()->backingScaleFactor();
  return {std::round(size.width * scale), std::round(size.height * scale)};
}

bool QuorGlowFitsMetal(CGSize pixels) {
  return pixels.width <= kQuorLargestTextureSide && pixels.height <= kQuorLargestTextureSide;
}
