#pragma once

#include "CodeExport.h"
#include "frameworks/AppKit.h"

// The frame of the exports that take a window handle and answer with an
// integer: the failure value at once for a null handle; otherwise the work
// runs on the main thread with the handle held as a strong reference, only
// if it names a window, and its answer is the result.
// Work: int32_t(NS::Window *).
template <class Work>
std::int32_t windowCodeExport(void *handle, std::int32_t failure, Work &&work) {
  if (!handle)
    return failure;
  return codeExport(failure, [&](std::int32_t &result) {
    auto object = objc::Owned<NS::Object>::retain(objc::as<NS::Object>(handle));
    if (object->isKindOfClass(NS::Window::cls()))
      result = work(objc::as<NS::Window>(object.get()));
  });
}
