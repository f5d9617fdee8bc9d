#pragma once

#include "appkit/NSEvent.h"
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
  // The standard window buttons work in an inactive window too.
  bool acceptsFirstMouse(const std::shared_ptr<NSEvent> &) override {
    return windowAction_ != nullptr;
  }
  // From macOS 26, the title bar lays its row out again when one of its
  // standard buttons is hidden or shown, closing the row up over the
  // hidden ones.
  void setHidden(bool hidden);

private:
  friend class NSWindow;
  // A standard window button's action, sent to its window with the
  // modifiers of the click: performClose:, performMiniaturize:, or the zoom
  // button's full screen or zoom.
  std::function<void(NSEventModifierFlags)> windowAction_;
};
