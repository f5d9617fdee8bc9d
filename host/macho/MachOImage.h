#pragma once

#include <dlfcn.h>
#include <memory>
#include <string>

namespace macho {

struct LoadedImage;

// A Mach-O dylib's slice for this machine's architecture mapped into the
// process, as dyld would: segments at their protections, pointers rebased
// and bound (lazy ones too) to the stand-in, the C++ runtime and the C
// library, its functions known to the unwinder, its initializers run. A
// path loaded twice is the same image, unmapped once the last holder goes,
// unless the image has asked to stay.
class MachOImage {
public:
  // Throws MachOError naming the file for anything it refuses.
  explicit MachOImage(const std::string &path);
  MachOImage(const MachOImage &) = delete;
  MachOImage &operator=(const MachOImage &) = delete;
  ~MachOImage();

  // The export with this C name (without Mach-O's underscore), or null.
  void *symbol(const char *name) const;

  // dladdr's answer for an address inside a loaded image; false if none.
  static bool describe(const void *address, Dl_info *info);
  // A loaded image's handle by its path; null for any other path, as the
  // images open no other file. keep makes it stay loaded for good.
  static void *open(const char *path, bool keep);

private:
  std::shared_ptr<LoadedImage> image_;
};

// Whether the file starts as a Mach-O file or a universal one does.
bool isMachOFile(const std::string &path);

} // namespace macho
