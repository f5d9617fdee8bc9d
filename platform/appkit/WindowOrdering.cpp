#include "appkit/WindowOrdering.h"

#include "ProcessState.h"
#include "appkit/NSWindow.h"
#include "appkit/WindowOcclusion.h"
#include "appkit/WindowRoles.h"

#include <algorithm>

namespace platform {

namespace {
// When the key or main window leaves the screen, the front-most window that
// can take the role gets it.
void reassignRoles(const NSWindow &leaving) {
  auto &windows = state().windows;
  auto successor = [&](bool (NSWindow::*can)() const) -> std::shared_ptr<NSWindow> {
    for (auto &w : windows.onScreen)
      if (((*w).*can)())
        return w;
    return nullptr;
  };
  if (windows.key.lock().get() == &leaving)
    setKeyWindow(successor(&NSWindow::canBecomeKeyWindow));
  if (windows.main.lock().get() == &leaving)
    setMainWindow(successor(&NSWindow::canBecomeMainWindow));
}
} // namespace

void orderWindow(NSWindow &window, NSWindowOrderingMode place, const NSWindow *relativeTo) {
  auto &list = state().windows.onScreen;
  auto strong = window.self<NSWindow>();
  auto children = window.childWindows_;
  windowGeometryChanged();
  std::erase(list, strong);
  if (place == NSWindowOut) {
    reassignRoles(window);
    // Child windows leave the screen with their parent.
    for (auto &child : children)
      if (isOnScreen(*child))
        orderWindow(*child, NSWindowOut, nullptr);
    return;
  }
  // A deferred window gets its window device as it first comes on screen.
  if (window.windowNumber_ <= 0)
    window.windowNumber_ = state().windows.takeNumber();
  // A child window keeps its place next to a parent on screen.
  if (auto parent = window.parentWindow(); parent && isOnScreen(*parent)) {
    place = window.orderingInParent_;
    relativeTo = parent.get();
  }
  auto anchor =
      std::find_if(list.begin(), list.end(), [&](auto &w) { return w.get() == relativeTo; });
  if (relativeTo && anchor != list.end()) {
    list.insert(place == NSWindowAbove ? anchor : anchor + 1, strong);
  } else {
    // Front to back: higher levels first; within a level, the front of the
    // level for above, its back for below.
    auto level = window.level();
    auto position =
        place == NSWindowAbove
            ? std::find_if(list.begin(), list.end(), [&](auto &w) { return w->level() <= level; })
            : std::find_if(list.begin(), list.end(), [&](auto &w) { return w->level() < level; });
    list.insert(position, strong);
  }
  for (auto &child : children)
    orderWindow(*child, child->orderingInParent_, &window);
}

bool isOnScreen(const NSWindow &window) {
  auto &list = state().windows.onScreen;
  return std::any_of(list.begin(), list.end(), [&](auto &w) { return w.get() == &window; });
}

std::vector<std::shared_ptr<NSWindow>> orderedWindows() { return state().windows.onScreen; }

} // namespace platform
