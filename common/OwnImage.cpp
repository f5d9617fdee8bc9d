#include "OwnImage.h"

#include <cstring>
#include <dlfcn.h>

namespace {
// Any address inside this image.
const char kInsideThisImage = 0;

const char *ownImagePath() noexcept {
  Dl_info info;
  if (!dladdr(&kInsideThisImage, &info) || !info.dli_fname)
    return nullptr;
  return info.dli_fname;
}

// Once the library has made its classes, the runtime's class registry, the
// blocks and timers it hands out and the observers it adds point into it,
// while the loader unmaps on the last close an image that carries no class
// metadata of the compiler's. So the image holds one more reference to
// itself from its first load on, one that never closes.
bool pinOwnImage() noexcept {
  const char *path = ownImagePath();
  return path && dlopen(path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

[[maybe_unused]] const bool pinned = pinOwnImage();
} // namespace

const char *ownImageName() noexcept {
  const char *path = ownImagePath();
  if (!path)
    return "library";
  const char *slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}
