#include "WindowHandle.h"

#include "ExportReason.h"

#include <cstdint>

namespace {
#if defined(__APPLE__)
// A 64-bit process's zero page covers the low 4 GiB.
constexpr std::uintptr_t kLowestObjectAddress = std::uintptr_t{1} << 32;
constexpr char kLowestObjectPlace[] = "4 GiB";
#else
// The stand-in lives in other programs' processes, whose heap may lie low;
// Linux maps nothing below its smallest mapping address.
constexpr std::uintptr_t kLowestObjectAddress = std::uintptr_t{1} << 16;
constexpr char kLowestObjectPlace[] = "64 KiB";
#endif
} // namespace

bool mayBeObject(const void *handle) noexcept {
  if (!handle) {
    failBecause("window is null");
    return false;
  }
  if (reinterpret_cast<std::uintptr_t>(handle) < kLowestObjectAddress) {
    failBecause("window %p cannot be an object: it is below %s, where no object lives "
                "(a window number is no handle)",
                handle, kLowestObjectPlace);
    return false;
  }
  return true;
}

NS::Window *windowStoodFor(NS::Object *object) {
  if (object->isKindOfClass(NS::Window::cls()))
    return objc::as<NS::Window>(object);
  if (!object->isKindOfClass(NS::View::cls())) {
    failBecause("window %p is not an NSWindow but a %s", static_cast<void *>(object),
                object_getClassName(object->object()));
    return nullptr;
  }
  NS::Window *window = objc::as<NS::View>(object)->window();
  if (!window)
    failBecause("window %p is a view in no window", static_cast<void *>(object));
  return window;
}
