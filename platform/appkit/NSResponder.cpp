#include "appkit/NSResponder.h"

void NSResponder::mouseDown(const std::shared_ptr<NSEvent> &event) {
  if (auto next = nextResponder())
    next->mouseDown(event);
}

void NSResponder::mouseDragged(const std::shared_ptr<NSEvent> &event) {
  if (auto next = nextResponder())
    next->mouseDragged(event);
}

void NSResponder::mouseUp(const std::shared_ptr<NSEvent> &event) {
  if (auto next = nextResponder())
    next->mouseUp(event);
}

NS_IMPLEMENT_CLASS(NSResponder, NSObject) {}
