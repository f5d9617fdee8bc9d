#pragma once

#include "appkit/NSColor.h"
#include "appkit/NSView.h"

enum NSGlassEffectViewStyle : NSInteger {
  NSGlassEffectViewStyleRegular = 0,
  NSGlassEffectViewStyleClear = 1,
};

// The glass material of macOS 26: what lies behind, lightly blurred, under a
// bright edge along its rounded outline. Its content view is embedded in
// the glass, filling it. Found by name only on systems from 26.0 on.
class NSGlassEffectView : public NSView {
  NS_CLASS(NSGlassEffectView, NSView)

public:
  const std::shared_ptr<NSView> &contentView() const { return contentView_; }
  void setContentView(const std::shared_ptr<NSView> &view);
  CGFloat cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(CGFloat radius) { cornerRadius_ = radius; }
  // nil: no tint.
  const std::shared_ptr<NSColor> &tintColor() const { return tintColor_; }
  void setTintColor(const std::shared_ptr<NSColor> &color) { tintColor_ = color; }
  NSGlassEffectViewStyle style() const { return style_; }
  void setStyle(NSGlassEffectViewStyle style) { style_ = style; }

private:
  std::shared_ptr<NSView> contentView_;
  CGFloat cornerRadius_ = 0;
  std::shared_ptr<NSColor> tintColor_;
  NSGlassEffectViewStyle style_ = NSGlassEffectViewStyleRegular;
};

// Groups glass views so that those closer than its spacing blend into one
// another; the stand-in keeps the settings and draws the content as it is.
class NSGlassEffectContainerView : public NSView {
  NS_CLASS(NSGlassEffectContainerView, NSView)

public:
  const std::shared_ptr<NSView> &contentView() const { return contentView_; }
  void setContentView(const std::shared_ptr<NSView> &view);
  CGFloat spacing() const { return spacing_; }
  void setSpacing(CGFloat spacing) { spacing_ = spacing; }

private:
  std::shared_ptr<NSView> contentView_;
  CGFloat spacing_ = 0;
};
