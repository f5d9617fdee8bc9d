#pragma once

#include "CodeExport.h"
#include "WindowHandle.h"

// The frame of the exports that take a window handle and answer with an
// integer: the failure value at once, with the reason, for a handle that
// cannot be an object; otherwise the work runs on the main thread with the
// handle held as a strong reference, only if it stands for a window, and its
// answer is the result. Work that fails says why.
// Work: int32_t(NS::Window *).
template <class Work>
std::int32_t windowCodeExport(void *handle, std::int32_t failure, Work &&work) {
  ExportCall call;
  if (!mayBeObject(handle))
    return failure;
  std::int32_t result = codeExport(failure, [&](std::int32_t &answer) {
    auto object = objc::Owned<NS::Object>::retain(objc::as<NS::Object>(handle));
    if (NS::Window *window = windowStoodFor(object.get()))
      answer = work(window);
  });
  if (result != failure)
    call.succeeded();
  return result;
}
