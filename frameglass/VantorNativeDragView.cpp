#include "VantorNativeDragView.h"

#include "appkit/NSWindow.h"

bool VantorNativeDragView::isOpaque() const { return false; }

void VantorNativeDragView::drawRect(NSRect) {}

void VantorNativeDragView::mouseDown(const std::shared_ptr<NSEvent> &event) {
  auto w = window();
  if (w && event)
    w->performWindowDragWithEvent(event);
}

NS_IMPLEMENT_CLASS(VantorNativeDragView, NSView) {}
