#include "frameglass.h"

#include "ContentView.h"
#include "TrafficLightsPlacement.h"
#include "WindowExport.h"

#include <algorithm>

namespace {
// A frame in the button's superview, in points from the content view's
// top-left corner with y growing downwards, as a page lays out.
CGRect fromContentTopLeft(NS::View *content, NS::View *button) {
  CGRect frame = content->convertRectFromView(button->frame(), button->superview());
  CGRect bounds = content->bounds();
  CGFloat y = content->isFlipped()
                  ? frame.origin.y - bounds.origin.y
                  : bounds.origin.y + bounds.size.height - (frame.origin.y + frame.size.height);
  return {{frame.origin.x - bounds.origin.x, y}, frame.size};
}

void write(double *out, CGRect rect) {
  out[0] = rect.origin.x;
  out[1] = rect.origin.y;
  out[2] = rect.size.width;
  out[3] = rect.size.height;
}
} // namespace

bool setWindowTrafficLightsPosition(void *window, double x, double y) {
  return windowExport(window, [x, y](NS::Window *w) {
    if (!placeTrafficLights(w, x, y))
      return false;
    w->invalidateShadow();
    keepTrafficLightsAt(w, x, y);
    return true;
  });
}

bool getWindowTrafficLights(void *window, double *row, double *buttons) {
  return windowExport(window, [row, buttons](NS::Window *w) {
    NS::View *content = contentViewOf(w);
    if (!content)
      return false;
    NS::Button *found[3];
    for (int i = 0; i < 3; ++i)
      if (!(found[i] = w->standardWindowButton(static_cast<NSWindowButton>(i))) ||
          !found[i]->superview()) {
        failBecause("the window has no close, minimise and zoom buttons in a title bar");
        return false;
      }
    CGRect frames[3];
    for (int i = 0; i < 3; ++i)
      frames[i] = fromContentTopLeft(content, found[i]);
    CGFloat left = frames[0].origin.x, top = frames[0].origin.y;
    CGFloat right = left + frames[0].size.width, bottom = top + frames[0].size.height;
    for (const CGRect &frame : frames) {
      left = std::min(left, frame.origin.x);
      top = std::min(top, frame.origin.y);
      right = std::max(right, frame.origin.x + frame.size.width);
      bottom = std::max(bottom, frame.origin.y + frame.size.height);
    }
    if (row)
      write(row, {{left, top}, {right - left, bottom - top}});
    if (buttons)
      for (int i = 0; i < 3; ++i)
        write(buttons + 4 * i, frames[i]);
    return true;
  });
}
