#include "ProcessState.h"

#include "appkit/NSWindow.h"

#include <utility>

namespace platform {

void WindowList::add(const std::shared_ptr<NSWindow> &window) {
  std::erase_if(all, [](auto &entry) { return entry.expired(); });
  all.push_back(window);
}

std::vector<std::shared_ptr<NSWindow>> WindowList::live() {
  std::vector<std::shared_ptr<NSWindow>> windows;
  std::vector<std::weak_ptr<NSWindow>> kept;
  for (auto &entry : all)
    if (auto window = entry.lock()) {
      windows.push_back(std::move(window));
      kept.push_back(entry);
    }
  all = std::move(kept);
  return windows;
}

std::int64_t WindowList::takeNumber() {
  if (reusedNumber)
    return *std::exchange(reusedNumber, std::nullopt);
  return nextNumber++;
}

ProcessState &state() {
  // Never destroyed: images unloading at exit may still reach it.
  static ProcessState *const root = new ProcessState;
  return *root;
}

} // namespace platform
