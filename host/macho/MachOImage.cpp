#include "MachOImage.h"

#include "CompactUnwind.h"
#include "DyldInfo.h"
#include "ExportTrie.h"
#include "FrameRegistration.h"
#include "HostArchitecture.h"
#include "Imports.h"
#include "MachOError.h"
#include "MachOSlice.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

// The leak checker's, present only in a sanitized build: the pointers an
// image keeps in its data are live, as those in a loaded ELF file's are.
extern "C" [[gnu::weak]] void __lsan_register_root_region(const void *start, std::size_t size);
extern "C" [[gnu::weak]] void __lsan_unregister_root_region(const void *start, std::size_t size);

namespace macho {

struct LoadedImage {
  std::string path;
  std::uint8_t *base = nullptr;
  std::size_t size = 0;
  // Exports by address, for dladdr; and by name.
  std::map<std::string, std::uint64_t> exports;
  std::multimap<std::uint64_t, std::string> exportsByOffset;
  std::optional<FrameRegistration> frames;

  LoadedImage() = default;
  LoadedImage(const LoadedImage &) = delete;
  LoadedImage &operator=(const LoadedImage &) = delete;
  ~LoadedImage() {
    frames.reset();
    if (base && __lsan_unregister_root_region)
      __lsan_unregister_root_region(base, size);
    if (base)
      munmap(base, size);
  }
};

namespace {
constexpr std::uint64_t kLargestImage = 1ull << 30;
constexpr std::uint32_t kSectionTypeMask = 0xff;
constexpr std::uint32_t kModInitFunctionPointers = 0x09;
constexpr std::uint32_t kInitFunctionOffsets = 0x16;
constexpr std::uint32_t kFirstThreadLocalType = 0x11, kLastThreadLocalType = 0x15;
constexpr std::uint32_t kReadOnlyAfterFixups = 0x10;
constexpr std::uint32_t kExecutable = 0x4;

// Loaded images by path; pinned ones hold a reference of their own.
struct Registry {
  std::recursive_mutex mutex;
  std::map<std::string, std::weak_ptr<LoadedImage>> byPath;
  std::vector<std::shared_ptr<LoadedImage>> pinned;
};
Registry &registry() {
  static Registry *const instance = new Registry;
  return *instance;
}

std::vector<std::uint8_t> readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw MachOError(path + ": cannot be read");
  return {std::istreambuf_iterator<char>(in), {}};
}

template <class T> void patch(const LoadedImage &image, std::uint64_t offset, T value) {
  std::memcpy(image.base + offset, &value, sizeof value);
}

// Maps the segments' bytes, writable until the fixups are done.
void mapSegments(LoadedImage &image, const Slice &slice, std::uint64_t &preferredBase) {
  auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  preferredBase = UINT64_MAX;
  std::uint64_t end = 0;
  for (const auto &segment : slice.segments) {
    if (!segment.memorySize)
      continue;
    if (segment.address % page)
      throw MachOError(image.path + ": segment " + segment.name +
                       " does not start on a page boundary");
    preferredBase = std::min(preferredBase, segment.address);
    end = std::max(end, segment.address + segment.memorySize);
  }
  if (end <= preferredBase || end - preferredBase > kLargestImage)
    throw MachOError(image.path + ": its segments span no memory or more than 1 GiB");
  image.size = (end - preferredBase + page - 1) / page * page;
  void *memory =
      mmap(nullptr, image.size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED)
    throw MachOError(image.path + ": no memory to map it into");
  image.base = static_cast<std::uint8_t *>(memory);
  if (__lsan_register_root_region)
    __lsan_register_root_region(image.base, image.size);
  for (const auto &segment : slice.segments)
    std::memcpy(image.base + (segment.address - preferredBase),
                slice.bytes.data() + segment.fileOffset, segment.fileSize);
}

void rebase(const LoadedImage &image, const Slice &slice, std::uint64_t preferredBase) {
  auto slide = reinterpret_cast<std::uint64_t>(image.base) - preferredBase;
  for (auto address : readRebases(slice, image.path)) {
    std::uint64_t value;
    std::memcpy(&value, image.base + (address - preferredBase), sizeof value);
    patch(image, address - preferredBase, value + slide);
  }
}

void bind(const LoadedImage &image, const Slice &slice, std::uint64_t preferredBase) {
  auto binds = readBinds(slice, slice.binds, false, image.path);
  auto lazy = readBinds(slice, slice.lazyBinds, true, image.path);
  binds.insert(binds.end(), lazy.begin(), lazy.end());
  for (const auto &entry : binds) {
    void *address;
    if (entry.ordinal == 0) {
      auto found = image.exports.find(entry.symbol);
      if (found == image.exports.end())
        throw MachOError(image.path + ": binds " + entry.symbol + " to itself, which exports none");
      address = image.base + found->second;
    } else if (entry.ordinal < 0 || std::size_t(entry.ordinal) > slice.libraries.size()) {
      throw MachOError(image.path + ": binds " + entry.symbol + " through library ordinal " +
                       std::to_string(entry.ordinal) + ", which is not one of its " +
                       std::to_string(slice.libraries.size()) + " libraries");
    } else {
      const auto &library = slice.libraries[entry.ordinal - 1];
      address = resolveImport(library, entry.symbol, image.path);
      if (!address && !entry.weakImport)
        throw MachOError(image.path + ": imports " + entry.symbol + " from " + library +
                         ", which has no such symbol here");
    }
    patch(image, entry.address - preferredBase,
          reinterpret_cast<std::uint64_t>(address) + static_cast<std::uint64_t>(entry.addend));
  }
}

void protect(const LoadedImage &image, const Slice &slice, std::uint64_t preferredBase) {
  for (const auto &segment : slice.segments) {
    if (!segment.memorySize)
      continue;
    int protection = segment.initialProtection & (PROT_READ | PROT_WRITE | PROT_EXEC);
    if (segment.flags & kReadOnlyAfterFixups)
      protection &= ~PROT_WRITE;
    auto *start = image.base + (segment.address - preferredBase);
    if (protection & PROT_EXEC)
      __builtin___clear_cache(reinterpret_cast<char *>(start),
                              reinterpret_cast<char *>(start + segment.memorySize));
    auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    if (mprotect(start, (segment.memorySize + page - 1) / page * page, protection))
      throw MachOError(image.path + ": segment " + segment.name + " cannot take its protection");
  }
}

std::vector<void (*)()> initializers(const LoadedImage &image, const Slice &slice,
                                     std::uint64_t preferredBase) {
  std::vector<std::uint64_t> offsets;
  for (const auto &section : slice.sections) {
    auto type = section.flags & kSectionTypeMask;
    if (type >= kFirstThreadLocalType && type <= kLastThreadLocalType)
      throw MachOError(image.path + ": has thread-local variables (" + section.name +
                       "), which the loader does not set up");
    auto *start = image.base + (section.address - preferredBase);
    if (type == kModInitFunctionPointers) {
      for (std::uint64_t at = 0; at + 8 <= section.size; at += 8) {
        std::uint64_t pointer;
        std::memcpy(&pointer, start + at, sizeof pointer);
        offsets.push_back(pointer - reinterpret_cast<std::uint64_t>(image.base));
      }
    } else if (type == kInitFunctionOffsets) {
      for (std::uint64_t at = 0; at + 4 <= section.size; at += 4) {
        std::uint32_t offset;
        std::memcpy(&offset, start + at, sizeof offset);
        offsets.push_back(offset);
      }
    }
  }
  std::vector<void (*)()> functions;
  for (auto offset : offsets) {
    const auto *segment = slice.segmentHolding(offset + preferredBase, 1);
    if (!segment || !(segment->initialProtection & kExecutable))
      throw MachOError(image.path + ": an initializer points outside its code");
    functions.push_back(reinterpret_cast<void (*)()>(image.base + offset));
  }
  return functions;
}

std::shared_ptr<LoadedImage> load(const std::string &path) {
  auto image = std::make_shared<LoadedImage>();
  image->path = path;
  auto file = readFile(path);
  auto slice = readSlice(file, hostCpuType(), path);
  if (slice.chainedFixups.size)
    throw MachOError(path + ": uses chained fixups, which the loader does not apply");
  std::uint64_t preferredBase;
  mapSegments(*image, slice, preferredBase);
  image->exports = readExports(slice, path);
  for (const auto &[name, offset] : image->exports) {
    if (!slice.segmentHolding(preferredBase + offset, 1))
      throw MachOError(path + ": export " + name + " lies outside its segments");
    image->exportsByOffset.emplace(offset, name);
  }
  rebase(*image, slice, preferredBase);
  bind(*image, slice, preferredBase);
  protect(*image, slice, preferredBase);
  std::span<const std::uint8_t> memory(image->base, image->size);
  auto sectionMemory = [&](const char *name) {
    const auto *section = slice.section("__TEXT", name);
    return section ? memory.subspan(section->address - preferredBase, section->size)
                   : std::span<const std::uint8_t>();
  };
  if (auto unwind = sectionMemory("__unwind_info"); !unwind.empty())
    image->frames.emplace(memory, readUnwindInfo(unwind, path), sectionMemory("__eh_frame"), path);
  auto functions = initializers(*image, slice, preferredBase);
  // The initializers may ask dladdr and dlopen about the image: it is known
  // by then.
  registry().byPath[path] = image;
  try {
    for (auto *function : functions)
      function();
  } catch (...) {
    registry().byPath.erase(path);
    throw;
  }
  return image;
}
} // namespace

MachOImage::MachOImage(const std::string &path) {
  auto canonical = std::filesystem::weakly_canonical(path).string();
  std::lock_guard lock(registry().mutex);
  if (auto found = registry().byPath.find(canonical); found != registry().byPath.end())
    image_ = found->second.lock();
  if (!image_)
    image_ = load(canonical);
}

MachOImage::~MachOImage() {
  std::lock_guard lock(registry().mutex);
  auto path = image_->path;
  image_.reset();
  auto found = registry().byPath.find(path);
  if (found != registry().byPath.end() && found->second.expired())
    registry().byPath.erase(found);
}

void *MachOImage::symbol(const char *name) const {
  auto found = image_->exports.find(std::string("_") + name);
  return found == image_->exports.end() ? nullptr : image_->base + found->second;
}

bool MachOImage::describe(const void *address, Dl_info *info) {
  std::lock_guard lock(registry().mutex);
  for (const auto &[path, weak] : registry().byPath) {
    auto image = weak.lock();
    auto *byte = static_cast<const std::uint8_t *>(address);
    if (!image || byte < image->base || byte >= image->base + image->size)
      continue;
    info->dli_fname = image->path.c_str();
    info->dli_fbase = image->base;
    info->dli_sname = nullptr;
    info->dli_saddr = nullptr;
    auto nearest = image->exportsByOffset.upper_bound(std::uint64_t(byte - image->base));
    if (nearest != image->exportsByOffset.begin()) {
      --nearest;
      info->dli_sname = nearest->second.c_str() + 1;
      info->dli_saddr = image->base + nearest->first;
    }
    return true;
  }
  return false;
}

void *MachOImage::open(const char *path, bool keep) {
  std::lock_guard lock(registry().mutex);
  auto found = registry().byPath.find(path);
  auto image = found == registry().byPath.end() ? nullptr : found->second.lock();
  if (!image)
    return nullptr;
  if (keep && std::find(registry().pinned.begin(), registry().pinned.end(), image) ==
                  registry().pinned.end())
    registry().pinned.push_back(image);
  return image.get();
}

bool isMachOFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char magic[4] = {};
  in.read(reinterpret_cast<char *>(magic), sizeof magic);
  static const unsigned char kThin[] = {0xcf, 0xfa, 0xed, 0xfe};
  static const unsigned char kUniversal[] = {0xca, 0xfe, 0xba, 0xbe};
  return in && (!std::memcmp(magic, kThin, 4) || !std::memcmp(magic, kUniversal, 4));
}

} // namespace macho
