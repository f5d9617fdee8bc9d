#pragma once

#include "ExportFailure.h"
#include "QuorMainSync.h"
#include "frameworks/AppKit.h"

// The frame of every export that takes a window handle: false at once for a
// null handle; otherwise the work runs on the main thread with the handle
// held as a strong reference, only if it names a window, and only its
// success makes the result true; work that throws gives false, the throw
// reported. Work: bool(NS::Window *).
template <class Work> bool windowExport(void *handle, Work &&work) {
  if (!handle)
    return false;
  bool result = false;
  auto attempt = [&] {
    auto object = objc::Owned<NS::Object>::retain(objc::as<NS::Object>(handle));
    if (!object->isKindOfClass(NS::Window::cls()))
      return;
    if (work(objc::as<NS::Window>(object.get())))
      result = true;
  };
  auto closure = [&] {
    if (!runToEnd(attempt))
      result = false;
  };
  QuorMainSync(closure);
  return result;
}
