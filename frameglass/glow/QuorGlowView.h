#pragma once

#include "appkit/NSView.h"
#include "glow/QuorGlowOptions.h"

#include <memory>

class CAMetalLayer;
class NSTimer;
class QuorGlowRenderer;

// The overlay's content view: hosts the Metal layer the glow is drawn into,
// keeps it at the view's size in pixels and, while the glow animates, redraws
// it from a 60 Hz timer.
class QuorGlowView : public NSView {
  NS_CLASS(QuorGlowView, NSView)

public:
  ~QuorGlowView() override;

  std::shared_ptr<NSView> initWithFrame(NSRect frame) override;
  bool isOpaque() const override;
  void layout() override;
  void viewDidMoveToWindow() override;
  void setOptions(QuorGlowOptions options, QuorGlowGeometry geometry);
  void updateTimer();
  void tick();
  void render();

private:
  std::shared_ptr<CAMetalLayer> _metal;
  std::shared_ptr<QuorGlowRenderer> _renderer;
  std::shared_ptr<NSTimer> _timer;
  QuorGlowOptions _options{};
  QuorGlowGeometry _geometry{};
  double _last = 0;
  double _time = 0;
};
