#include "appkit/WindowOrdering.h"

#include "ProcessState.h"
#include "appkit/NSWindow.h"

#include <algorithm>

namespace platform {

namespace {
// When the key or main window leaves the screen, the front-most window that
// can take the role gets it.
void reassignRoles(const NSWindow &leaving) {
  auto &windows = state().windows;
  if (windows.key.lock().get() == &leaving) {
    windows.key.reset();
    for (auto &w : windows.onScreen)
      if (w->canBecomeKeyWindow()) {
        windows.key = w;
        break;
      }
  }
  if (windows.main.lock().get() == &leaving) {
    windows.main.reset();
    for (auto &w : windows.onScreen)
      if (w->canBecomeMainWindow()) {
        windows.main = w;
        break;
      }
  }
}
} // namespace

void orderWindow(NSWindow &window, NSWindowOrderingMode place, const NSWindow *relativeTo) {
  auto &list = state().windows.onScreen;
  auto strong = window.self<NSWindow>();
  std::erase(list, strong);
  if (place == NSWindowOut) {
    reassignRoles(window);
    return;
  }
  auto anchor =
      std::find_if(list.begin(), list.end(), [&](auto &w) { return w.get() == relativeTo; });
  if (relativeTo && anchor != list.end()) {
    list.insert(place == NSWindowAbove ? anchor : anchor + 1, strong);
    return;
  }
  // Front to back: higher levels first; within a level, the front of the
  // level for above, its back for below.
  auto level = window.level();
  auto position =
      place == NSWindowAbove
          ? std::find_if(list.begin(), list.end(), [&](auto &w) { return w->level() <= level; })
          : std::find_if(list.begin(), list.end(), [&](auto &w) { return w->level() < level; });
  list.insert(position, strong);
}

bool isOnScreen(const NSWindow &window) {
  auto &list = state().windows.onScreen;
  return std::any_of(list.begin(), list.end(), [&](auto &w) { return w.get() == &window; });
}

std::vector<std::shared_ptr<NSWindow>> orderedWindows() { return state().windows.onScreen; }

} // namespace platform
