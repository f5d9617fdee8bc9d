#include "VantorNativeDragView.h"

#include <new>

namespace {
double *&exclusions(id self) { return objc::instanceState<double>(self, kDragExclusionsIvar); }

bool isOpaque(id, SEL) { return false; }

// It drags the window itself, in its mouseDown:, so the platform's drag by
// the window's background never starts on it.
bool mouseDownCanMoveWindow(id, SEL) { return false; }

// As the title bar it stands in for, it takes the click that activates its
// window.
bool acceptsFirstMouse(id, SEL, NS::Event *) { return true; }

bool userChose(NS::String *action, const char *choice) {
  return action && action->isEqualToString(NS::String::stringWithUTF8String(choice));
}

// As the title bar fills: the screen's visible frame, for a window the user
// may resize.
void fill(NS::Window *window) {
  NS::Screen *screen = window->screen() ? window->screen() : NS::Screen::mainScreen();
  if (screen && (window->styleMask() & NSWindowStyleMaskResizable))
    window->setFrame(screen->visibleFrame(), true);
}

// What the user chose in the system's settings for a double-click on a title
// bar: zoom, which is also what an unset choice means, fill, minimise or
// nothing.
void performTitlebarDoubleClickAction(NS::Window *window) {
  NS::String *action = NS::UserDefaults::standardUserDefaults()->stringForKey(
      NS::String::stringWithUTF8String("AppleActionOnDoubleClick"));
  if (userChose(action, "Minimize"))
    window->performMiniaturize(nullptr);
  else if (userChose(action, "Fill"))
    fill(window);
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

// point is in the superview's coordinates, as hitTest: receives it.
bool inHole(id self, CGPoint point) {
  const double *holes = exclusions(self);
  NS::View *superview = objc::as<NS::View>(self)->superview();
  if (!holes || !superview)
    return false;
  CGRect bounds = superview->bounds();
  double x = point.x - bounds.origin.x;
  double fromTop = superview->isFlipped() ? point.y - bounds.origin.y
                                          : bounds.origin.y + bounds.size.height - point.y;
  auto count = static_cast<int>(holes[0]);
  for (int i = 0; i < count; ++i) {
    const double *hole = holes + 1 + 4 * i;
    if (x >= hole[0] && x < hole[0] + hole[2] && fromTop >= hole[1] && fromTop < hole[1] + hole[3])
      return true;
  }
  return false;
}

// Only the left button is the title bar's: scrolling and the other buttons
// reach the views beneath, as if the strip were not there.
bool passesThrough(NS::Event *event) {
  if (!event)
    return false;
  NSEventType type = event->type();
  return type != NSEventTypeLeftMouseDown && type != NSEventTypeLeftMouseDragged &&
         type != NSEventTypeLeftMouseUp;
}

id hitTest(id self, SEL selector, CGPoint point) {
  if (NSApp && passesThrough(NSApp->currentEvent()))
    return nullptr;
  id hit = objc::sendSuper<id>(self, NS::View::cls(), selector, point);
  return hit && inHole(self, point) ? nullptr : hit;
}

void dealloc(id self, SEL selector) {
  ::operator delete(exclusions(self));
  objc::sendSuper<void>(self, NS::View::cls(), selector);
}
} // namespace

Class VantorNativeDragViewClass() {
  static const Class cls = objc::ClassBuilder("VantorNativeDragView", NS::View::cls())
                               .pointerIvar(kDragExclusionsIvar)
                               .method("isOpaque", &isOpaque)
                               .method("acceptsFirstMouse:", &acceptsFirstMouse)
                               .method("mouseDownCanMoveWindow", &mouseDownCanMoveWindow)
                               .method("mouseDown:", &mouseDown)
                               .method("hitTest:", &hitTest)
                               .method("dealloc", &dealloc)
                               .registerClass();
  return cls;
}

void setDragExclusions(NS::View *dragView, std::span<const CGRect> holes) {
  double *&stored = exclusions(dragView->object());
  ::operator delete(stored);
  stored = nullptr;
  if (holes.empty())
    return;
  // Plain operator new, which every C++ runtime the libraries link exports.
  stored = static_cast<double *>(::operator new((1 + 4 * holes.size()) * sizeof(double)));
  stored[0] = static_cast<double>(holes.size());
  double *next = stored + 1;
  for (const CGRect &hole : holes) {
    *next++ = hole.origin.x;
    *next++ = hole.origin.y;
    *next++ = hole.size.width;
    *next++ = hole.size.height;
  }
}

std::span<const double> dragExclusionNumbers(NS::View *dragView) {
  const double *stored = exclusions(dragView->object());
  if (!stored)
    return {};
  return {stored + 1, 4 * static_cast<std::size_t>(stored[0])};
}

// Registered under its name as the library is loaded, as the compiler's
// classes are.
[[maybe_unused]] static const Class VantorNativeDragViewRegistered = VantorNativeDragViewClass();
