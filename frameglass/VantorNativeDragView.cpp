#include "VantorNativeDragView.h"

#include "frameworks/AppKit.h"

namespace {
bool isOpaque(id, SEL) { return false; }

// As the title bar it stands in for, it takes the click that activates its
// window.
bool acceptsFirstMouse(id, SEL, NS::Event *) { return true; }

bool userChose(NS::String *action, const char *choice) {
  return action && action->isEqualToString(NS::String::stringWithUTF8String(choice));
}

// What the user chose in the system's settings for a double-click on a title
// bar: zoom, which is also what an unset choice means, minimise or nothing.
void performTitlebarDoubleClickAction(NS::Window *window) {
  NS::String *action = NS::UserDefaults::standardUserDefaults()->stringForKey(
      NS::String::stringWithUTF8String("AppleActionOnDoubleClick"));
  if (userChose(action, "Minimize"))
    window->performMiniaturize(nullptr);
  else if (!action || userChose(action, "Maximize"))
    window->performZoom(nullptr);
}

void mouseDown(id self, SEL, NS::Event *event) {
  NS::Window *window = objc::as<NS::View>(self)->window();
  if (!window || !event)
    return;
  if (event->clickCount() == 2)
    performTitlebarDoubleClickAction(window);
  else
    window->performWindowDragWithEvent(event);
}
} // namespace

Class VantorNativeDragViewClass() {
  static const Class cls = objc::ClassBuilder("VantorNativeDragView", NS::View::cls())
                               .method("isOpaque", &isOpaque)
                               .method("acceptsFirstMouse:", &acceptsFirstMouse)
                               .method("mouseDown:", &mouseDown)
                               .registerClass();
  return cls;
}

// Registered under its name as the library is loaded, as the compiler's
// classes are.
[[maybe_unused]] static const Class VantorNativeDragViewRegistered = VantorNativeDragViewClass();
