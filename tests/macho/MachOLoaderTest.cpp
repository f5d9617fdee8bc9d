#include "TinyDylib.h"

#include "HostArchitecture.h"
#include "MachOError.h"
#include "MachOImage.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {
// The other architecture's CPU type, for a slice this machine cannot run.
std::uint32_t otherCpuType() {
  return macho::hostCpuType() == 0x01000007 ? 0x0100000c : 0x01000007;
}
std::string otherName() { return macho::hostCpuType() == 0x01000007 ? "arm64" : "x86_64"; }
std::string hostName() { return macho::hostCpuType() == 0x01000007 ? "x86_64" : "arm64"; }

fs::path writeFile(const std::string &name, const std::vector<std::uint8_t> &bytes) {
  auto path = fs::path(::testing::TempDir()) / name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

// A universal file holding the one slice.
std::vector<std::uint8_t> universal(std::uint32_t cpuType, const std::vector<std::uint8_t> &slice) {
  std::vector<std::uint8_t> file;
  for (std::uint32_t value :
       {0xcafebabeu, 1u, cpuType, 0u, 0x1000u, static_cast<std::uint32_t>(slice.size()), 12u})
    TinyDylib::put32(file, __builtin_bswap32(value));
  file.resize(0x1000);
  file.insert(file.end(), slice.begin(), slice.end());
  return file;
}

std::uint64_t word(const std::uint8_t *at) {
  std::uint64_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

TinyDylib tiny() { return TinyDylib{macho::hostCpuType()}; }

// Where load command `index` of the tiny dylib starts, and its size.
std::pair<std::size_t, std::uint32_t> command(const std::vector<std::uint8_t> &bytes,
                                              unsigned index) {
  std::size_t at = 32;
  std::uint32_t size;
  for (;; at += size) {
    std::memcpy(&size, bytes.data() + at + 4, sizeof size);
    if (index-- == 0)
      return {at, size};
  }
}
} // namespace

// What dyld does with a well-formed dylib: the segment's data at its place,
// the listed pointer rebased, the imported one bound, the export found and
// known to dladdr.
TEST(MachOLoader, MapsRebasesBindsAndExports) {
  auto path = writeFile("libtiny.dylib", tiny().bytes());
  macho::MachOImage image(path);
  auto *answer = static_cast<const std::uint8_t *>(image.symbol("answer"));
  ASSERT_NE(answer, nullptr);
  const auto *base = answer - TinyDylib::kPage;
  EXPECT_EQ(word(answer), 42u);
  EXPECT_EQ(word(answer + 8), reinterpret_cast<std::uint64_t>(base + 0x10));
  EXPECT_EQ(word(answer + 16), reinterpret_cast<std::uint64_t>(dlsym(RTLD_DEFAULT, "strlen")));
  EXPECT_EQ(image.symbol("question"), nullptr);
  Dl_info info;
  ASSERT_TRUE(macho::MachOImage::describe(answer + 4, &info));
  EXPECT_EQ(info.dli_fname, fs::weakly_canonical(path).string());
  EXPECT_EQ(info.dli_fbase, base);
  EXPECT_STREQ(info.dli_sname, "answer");
  EXPECT_EQ(macho::MachOImage::open(info.dli_fname, false),
            macho::MachOImage::open(info.dli_fname, false));
  EXPECT_EQ(macho::MachOImage::open("/no/such/image.dylib", false), nullptr);
}

// A path loaded twice is one image; the last holder's going unmaps it, unless
// the image opened itself to stay, as the libraries' self-pin does.
TEST(MachOLoader, UnmapsWithItsLastHolderUnlessItAskedToStay) {
  auto path = writeFile("libtiny-kept.dylib", tiny().bytes());
  auto canonical = fs::weakly_canonical(path).string();
  void *first;
  {
    macho::MachOImage image(path), again(path);
    first = image.symbol("answer");
    EXPECT_EQ(again.symbol("answer"), first);
  }
  EXPECT_EQ(macho::MachOImage::open(canonical.c_str(), false), nullptr) << "unmapped";
  {
    macho::MachOImage image(path);
    first = image.symbol("answer");
    EXPECT_NE(macho::MachOImage::open(canonical.c_str(), true), nullptr);
  }
  EXPECT_NE(macho::MachOImage::open(canonical.c_str(), false), nullptr) << "kept";
  macho::MachOImage image(path);
  EXPECT_EQ(image.symbol("answer"), first);
  EXPECT_EQ(word(static_cast<const std::uint8_t *>(first)), 42u);
}

// The last pointer of a segment is inside it.
TEST(MachOLoader, BindsTheLastPointerOfASegment) {
  auto dylib = tiny();
  dylib.bindOffset = TinyDylib::kPage - 8;
  macho::MachOImage image(writeFile("libtiny-last.dylib", dylib.bytes()));
  auto *answer = static_cast<const std::uint8_t *>(image.symbol("answer"));
  EXPECT_EQ(word(answer + TinyDylib::kPage - 8),
            reinterpret_cast<std::uint64_t>(dlsym(RTLD_DEFAULT, "strlen")));
}

// The slice for this machine is picked out of a universal file.
TEST(MachOLoader, PicksItsSliceOutOfAUniversalFile) {
  auto path = writeFile("libtiny-universal.dylib", universal(macho::hostCpuType(), tiny().bytes()));
  macho::MachOImage image(path);
  EXPECT_NE(image.symbol("answer"), nullptr);
}

struct BadFile {
  const char *name;
  std::function<std::vector<std::uint8_t>()> bytes;
  std::function<std::string()> message;
};

const BadFile kBadFiles[] = {
    {"Truncated",
     [] {
       auto bytes = tiny().bytes();
       bytes.resize(20);
       return bytes;
     },
     [] { return std::string("the Mach-O header lies past the end"); }},
    {"CommandPastTheEnd",
     [] {
       auto bytes = tiny().bytes();
       TinyDylib::put64At(bytes, 32, 0x19 | (std::uint64_t(0x4000) << 32));
       return bytes;
     },
     [] {
       return std::string("load command 0 (16384 bytes) runs past the end of the load commands");
     }},
    {"CommandOfAnOddSize",
     [] {
       auto bytes = tiny().bytes();
       auto [at, size] = command(bytes, 5);
       TinyDylib::put64At(bytes, at, 0x80000022 | (std::uint64_t(size - 4) << 32));
       return bytes;
     },
     [] { return std::string("load command 5 has a size of 44"); }},
    {"SegmentPastTheEnd",
     [] {
       auto bytes = tiny().bytes();
       bytes.resize(bytes.size() - 4);
       return bytes;
     },
     [] { return std::string("segment __LINKEDIT's contents lies past the end"); }},
    {"OpcodesPastTheEnd",
     [] {
       auto bytes = tiny().bytes();
       auto [at, size] = command(bytes, 5);
       TinyDylib::put64At(bytes, at + 16, 0x100000000 | bytes.size());
       return bytes;
     },
     [] { return std::string("the bind table lies past the end"); }},
    {"WrongArchitecture",
     [] {
       auto dylib = tiny();
       dylib.cpuType = otherCpuType();
       return dylib.bytes();
     },
     [] { return "is " + otherName() + ", not " + hostName(); }},
    {"UniversalWithoutThisArchitecture",
     [] {
       auto dylib = tiny();
       dylib.cpuType = otherCpuType();
       return universal(otherCpuType(), dylib.bytes());
     },
     [] { return "has no " + hostName() + " slice (it has " + otherName() + ")"; }},
    {"ImportFromAnUnknownLibrary",
     [] {
       auto dylib = tiny();
       dylib.library = "/usr/lib/libnowhere.dylib";
       dylib.import = "_nowhere_open";
       return dylib.bytes();
     },
     [] {
       return std::string(
           "imports _nowhere_open from /usr/lib/libnowhere.dylib, a library no table here knows");
     }},
    {"ImportNoLibraryHasHere",
     [] {
       auto dylib = tiny();
       dylib.import = "_no_such_function";
       return dylib.bytes();
     },
     [] {
       return std::string("imports _no_such_function from /usr/lib/libSystem.B.dylib, which has "
                          "no such symbol here");
     }},
    {"BindOutsideItsSegment",
     [] {
       auto dylib = tiny();
       dylib.bindOffset = TinyDylib::kPage - 4;
       return dylib.bytes();
     },
     [] { return std::string("the bind opcodes fix up a pointer outside segment __DATA"); }},
    {"ExportTrieThatLoops",
     [] {
       auto dylib = tiny();
       dylib.exportChild = 0;
       return dylib.bytes();
     },
     [] { return std::string("the export trie comes back to a node it has passed"); }},
    {"LibraryNamePastItsCommand",
     [] {
       auto bytes = tiny().bytes();
       auto [at, size] = command(bytes, 4);
       TinyDylib::put64At(bytes, at + 8, size);
       return bytes;
     },
     [] { return std::string("load command 4: the library name lies past the end"); }},
    {"LibraryNameWithoutItsEnd",
     [] {
       auto bytes = tiny().bytes();
       auto [at, size] = command(bytes, 3);
       std::memset(bytes.data() + at + 24, 'a', size - 24);
       return bytes;
     },
     [] { return std::string("load command 3: the library name runs past the end"); }},
    {"ChainedFixups",
     [] {
       auto dylib = tiny();
       dylib.chainedFixups = true;
       return dylib.bytes();
     },
     [] { return std::string("uses chained fixups, which the loader does not apply"); }},
    {"NotMachO", [] { return std::vector<std::uint8_t>(64, 0x7f); },
     [] { return std::string("is not a Mach-O file"); }},
};

class BadMachOFile : public ::testing::TestWithParam<BadFile> {};

// Every refusal is an error naming the file and why, never a crash.
TEST_P(BadMachOFile, IsRefusedWithItsReason) {
  auto path = writeFile(std::string("bad-") + GetParam().name + ".dylib", GetParam().bytes());
  try {
    macho::MachOImage image(path);
    FAIL() << "loaded";
  } catch (const macho::MachOError &error) {
    EXPECT_EQ(std::string(error.what()),
              fs::weakly_canonical(path).string() + ": " + GetParam().message());
  }
}

// Cut anywhere, the file is refused.
TEST(MachOLoader, RefusesTheFileCutAtAnyLength) {
  auto bytes = tiny().bytes();
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    auto path = writeFile("libtiny-cut.dylib", {bytes.begin(), bytes.begin() + long(size)});
    EXPECT_THROW(macho::MachOImage image(path), macho::MachOError) << size;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadMachOFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto &info) { return std::string(info.param.name); });
