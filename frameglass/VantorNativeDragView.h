#pragma once

#include "appkit/NSView.h"

// A transparent strip that drags its window: a mouse-down on it starts the
// platform's window drag and goes no further.
class VantorNativeDragView : public NSView {
  NS_CLASS(VantorNativeDragView, NSView)

public:
  bool isOpaque() const override;
  void drawRect(NSRect dirtyRect) override;
  void mouseDown(const std::shared_ptr<NSEvent> &event) override;
};
