#pragma once

#include "CallerWork.h"
#include "WindowHandle.h"

// The frame of every export that takes a window handle: false at once, with
// the reason, for a handle that cannot be an object; otherwise the work runs
// on the main thread with the handle held as a strong reference, only if it
// stands for a window, and only its success makes the result true; work that
// throws gives false, the throw reported. Work that fails says why.
// Work: bool(NS::Window *).
template <class Work> bool windowExport(void *handle, Work &&work) {
  ExportCall call;
  if (!mayBeObject(handle))
    return false;
  bool result = false;
  auto attempt = [&] {
    auto object = objc::Owned<NS::Object>::retain(objc::as<NS::Object>(handle));
    if (NS::Window *window = windowStoodFor(object.get()))
      result = work(window);
  };
  if (!runForCaller(attempt))
    result = false;
  if (result)
    call.succeeded();
  return result;
}
