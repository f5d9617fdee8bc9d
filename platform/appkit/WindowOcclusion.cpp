#include "appkit/WindowOcclusion.h"

#include "ProcessState.h"
#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"
#include "appkit/WindowOrdering.h"
#include "dispatch/DispatchCallables.h"

#include <algorithm>

namespace platform {
const NSNotificationName NSWindowDidChangeOcclusionStateNotification =
    "NSWindowDidChangeOcclusionStateNotification";

namespace {

bool isFullScreen(const NSWindow &window) {
  return window.styleMask() & NSWindowStyleMaskFullScreen;
}

// The window itself or one of its child windows, at any depth.
bool isOfFamily(const NSWindow &window, const NSWindow &head) {
  if (&window == &head)
    return true;
  for (auto parent = window.parentWindow(); parent; parent = parent->parentWindow())
    if (parent.get() == &head)
      return true;
  return false;
}

// What is left of an area as rectangles once others are cut out of it.
class Region {
public:
  explicit Region(CGRect area) {
    if (!CGRectIsNull(area) && !CGRectIsEmpty(area))
      rects_.push_back(area);
  }

  void subtract(CGRect cut) {
    std::vector<CGRect> left;
    for (auto &r : rects_) {
      CGRect hole = CGRectIntersection(r, cut);
      if (CGRectIsNull(hole) || CGRectIsEmpty(hole)) {
        left.push_back(r);
        continue;
      }
      CGFloat minX = CGRectGetMinX(r), maxX = CGRectGetMaxX(r);
      CGFloat minY = CGRectGetMinY(r), maxY = CGRectGetMaxY(r);
      CGFloat holeMinX = CGRectGetMinX(hole), holeMaxX = CGRectGetMaxX(hole);
      CGFloat holeMinY = CGRectGetMinY(hole), holeMaxY = CGRectGetMaxY(hole);
      const CGRect pieces[] = {
          {{minX, minY}, {maxX - minX, holeMinY - minY}},
          {{minX, holeMaxY}, {maxX - minX, maxY - holeMaxY}},
          {{minX, holeMinY}, {holeMinX - minX, holeMaxY - holeMinY}},
          {{holeMaxX, holeMinY}, {maxX - holeMaxX, holeMaxY - holeMinY}},
      };
      for (auto &piece : pieces)
        if (piece.size.width > 0 && piece.size.height > 0)
          left.push_back(piece);
    }
    rects_ = std::move(left);
  }

  bool isEmpty() const { return rects_.empty(); }

private:
  std::vector<CGRect> rects_;
};

// Only an opaque window at full alpha hides what lies behind it.
bool hidesWhatIsBehind(const NSWindow &window) {
  return window.isOpaque() && window.alphaValue() >= 1;
}

NSWindowOcclusionState occlusionStateOf(const NSWindow &window) {
  if (!isOnScreen(window))
    return 0;
  for (auto &screen : NSScreen::screens()) {
    auto shown = windowsShownOn(*screen);
    auto self =
        std::find_if(shown.begin(), shown.end(), [&](auto &w) { return w.get() == &window; });
    if (self == shown.end())
      continue;
    Region visible(CGRectIntersection(window.frame(), screen->frame()));
    for (auto front = shown.begin(); front != self; ++front)
      if (hidesWhatIsBehind(**front))
        visible.subtract((*front)->frame());
    if (!visible.isEmpty())
      return NSWindowOcclusionStateVisible;
  }
  return 0;
}

} // namespace

void windowGeometryChanged() {
  auto &windows = state().windows;
  if (windows.occlusionUpdatePending)
    return;
  windows.occlusionUpdatePending = true;
  dispatchAsync(dispatch_get_main_queue(), [] { updateOcclusionStates(); });
}

void updateOcclusionStates() {
  auto &windows = state().windows;
  windows.occlusionUpdatePending = false;
  std::vector<std::shared_ptr<NSWindow>> changed;
  for (auto &weak : windows.all) {
    auto window = weak.lock();
    if (!window)
      continue;
    NSWindowOcclusionState now = occlusionStateOf(*window);
    if (now != window->occlusionState_) {
      window->occlusionState_ = now;
      changed.push_back(window);
    }
  }
  auto center = NSNotificationCenter::defaultCenter();
  for (auto &window : changed)
    center->postNotificationName(platform::NSWindowDidChangeOcclusionStateNotification, window);
}

std::vector<std::shared_ptr<NSWindow>> windowsShownOn(const NSScreen &screen) {
  auto ordered = orderedWindows();
  auto fullScreen = std::find_if(ordered.begin(), ordered.end(), [&](auto &w) {
    return isFullScreen(*w) && w->screen().get() == &screen;
  });
  if (fullScreen == ordered.end())
    return ordered;
  auto head = *fullScreen;
  std::erase_if(ordered, [&](auto &w) { return !isOfFamily(*w, *head); });
  return ordered;
}

} // namespace platform
