#pragma once

#include "glow/QuorGlowOptions.h"
#include "objc/NSObject.h"

#include <functional>
#include <memory>

class NSWindow;
class QuorGlowView;

// One window's glow: a transparent, click-through child window behind the
// parent that reaches past its edges, kept fitted around it, faded in and
// out, and torn down when the parent closes or the glow is retired.
class QuorGlowController : public NSObject {
  NS_CLASS(QuorGlowController, NSObject)

public:
  using Completion = std::function<void()>;

  std::shared_ptr<QuorGlowController> initWithWindow(const std::shared_ptr<NSWindow> &window);
  ~QuorGlowController() override;
  void setOptions(QuorGlowOptions options);
  void hide(double duration, Completion completion);
  bool visible() const;
  void setAlpha(double alpha, double duration, Completion completion);
  void sync();
  void close();

private:
  std::weak_ptr<NSWindow> _window;
  std::shared_ptr<NSWindow> _overlay;
  std::shared_ptr<QuorGlowView> _view;
  QuorGlowOptions _options{};
  NSObjectRef _move;
  NSObjectRef _resize;
  NSObjectRef _scale;
  NSObjectRef _close;
  bool _visible = false;
};
