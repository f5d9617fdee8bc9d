#pragma once

#include "appkit/NSView.h"

#include <functional>

class NSWindow;

class NSControl : public NSView {
  NS_CLASS(NSControl, NSView)

public:
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);

private:
  bool enabled_ = true;
};

class NSButton : public NSControl {
  NS_CLASS(NSButton, NSControl)

public:
  // Tracks the mouse until it goes up and, when it goes up over the button,
  // performs the button's action. A disabled button takes the click and does
  // nothing.
  void mouseDown(const std::shared_ptr<NSEvent> &event) override;

private:
  friend class NSWindow;
  // A standard window button's action, sent to its window: performClose:,
  // performMiniaturize: or performZoom:.
  std::function<void()> windowAction_;
};
