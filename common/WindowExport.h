#pragma once

#include "QuorMainSync.h"
#include "appkit/NSWindow.h"

// The frame of every export that takes a window handle: false at once for a
// null handle; otherwise the work runs on the main thread with the handle as
// a strong window reference, and only its success makes the result true.
// Work: bool(NSWindow &).
template <class Work> bool windowExport(void *handle, Work &&work) {
  if (!handle)
    return false;
  bool result = false;
  auto closure = [&] {
    auto window = objc_cast<NSWindow>(NSObject::fromHandle(handle));
    if (!window)
      return;
    if (work(*window))
      result = true;
  };
  QuorMainSync(closure);
  return result;
}
