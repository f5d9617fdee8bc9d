#include "VantorNativeDragView.h"

#include "frameworks/AppKit.h"

namespace {
bool isOpaque(id, SEL) { return false; }

void drawRect(id, SEL, CGRect) {}

void mouseDown(id self, SEL, NS::Event *event) {
  NS::Window *window = objc::as<NS::View>(self)->window();
  if (window && event)
    window->performWindowDragWithEvent(event);
}
} // namespace

Class VantorNativeDragViewClass() {
  static const Class cls = objc::ClassBuilder("VantorNativeDragView", NS::View::cls())
                               .method("isOpaque", &isOpaque)
                               .method("drawRect:", &drawRect)
                               .method("mouseDown:", &mouseDown)
                               .registerClass();
  return cls;
}

// Registered under its name as the library is loaded, as the compiler's
// classes are.
[[maybe_unused]] static const Class VantorNativeDragViewRegistered = VantorNativeDragViewClass();
