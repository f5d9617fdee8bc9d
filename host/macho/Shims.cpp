#include "Shims.h"

#include "HostArchitecture.h"
#include "MachOImage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <sys/auxv.h>

#include "dispatch/dispatch.h"

namespace macho {
namespace {
// libSystem's RTLD_NODELETE; glibc numbers it otherwise.
constexpr int kMacNoDelete = 0x80;

std::uintptr_t stackGuard = [] {
  std::uintptr_t guard;
  const auto *random = reinterpret_cast<const unsigned char *>(getauxval(AT_RANDOM));
  __builtin_memcpy(&guard, random + 8, sizeof guard);
  return guard;
}();

int *errnoAddress() { return &errno; }

int imageDladdr(const void *address, Dl_info *info) {
  if (MachOImage::describe(address, info))
    return 1;
  return dladdr(address, info);
}

void *imageDlopen(const char *path, int mode) {
  return path ? MachOImage::open(path, mode & kMacNoDelete) : nullptr;
}

void constructBadArrayNewLength(void *object) { new (object) std::bad_array_new_length(); }

[[noreturn]] void lazyBinder() {
  std::fprintf(stderr, "Mach-O loader: a lazy binding was called, though all were bound at load\n");
  std::abort();
}

ShimTable makeShims() {
  ShimTable table;
  auto &s = table.symbols;
  // libSystem reaches standard error through a pointer variable; glibc's stderr is one.
  s["___stderrp"] = &stderr;
  // glibc keeps the stack canary in the thread block; libSystem code reads this variable.
  s["___stack_chk_guard"] = &stackGuard;
  // libSystem's function for the thread's errno has another name.
  s["___error"] = reinterpret_cast<void *>(&errnoAddress);
  // libSystem's main queue is a data symbol; the stand-in hands it out from a function.
  s["__dispatch_main_q"] = const_cast<void *>(static_cast<const void *>(dispatch_get_main_queue()));
  // An address in a Mach-O image is one glibc does not know.
  s["_dladdr"] = reinterpret_cast<void *>(&imageDladdr);
  // An image opens itself by path to stay loaded, with libSystem's mode bits.
  s["_dlopen"] = reinterpret_cast<void *>(&imageDlopen);
  // The loader binds every lazy pointer at load, so the stub helpers never run.
  s["dyld_stub_binder"] = reinterpret_cast<void *>(&lazyBinder);
  // libstdc++ defines this constructor inline and so exports none.
  s["__ZNSt20bad_array_new_lengthC1Ev"] = reinterpret_cast<void *>(&constructBadArrayNewLength);
  addArchitectureShims(table);
  return table;
}
} // namespace

const ShimTable &shims() {
  static const ShimTable table = makeShims();
  return table;
}

} // namespace macho
