#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A dylib for this machine's architecture written byte by byte: an empty
// __TEXT page; a __DATA page holding 42, a pointer to 0x10 in the image that
// the rebase opcodes list and one the bind opcodes fill with `import` of
// `library`; and __LINKEDIT with those opcodes and an export trie naming the
// 42 `_answer`.
struct TinyDylib {
  std::uint32_t cpuType;
  std::string library = "/usr/lib/libSystem.B.dylib";
  std::string import = "_strlen";
  std::uint64_t bindOffset = 16;
  // Where the trie's one edge leads; 11 is the node after the root.
  std::uint8_t exportChild = 11;
  // With a chained fixups command, as newer linkers write instead of opcodes.
  bool chainedFixups = false;

  static constexpr std::uint64_t kPage = 0x1000;

  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> linkedit;
    auto rebaseAt = linkedit.size();
    append(linkedit, {0x11, 0x21, 0x08, 0x51, 0x00});
    auto rebaseSize = linkedit.size() - rebaseAt;
    auto bindAt = linkedit.size();
    append(linkedit, {0x11, 0x40});
    linkedit.insert(linkedit.end(), import.begin(), import.end());
    append(linkedit, {0x00, 0x51, 0x71});
    uleb(linkedit, bindOffset);
    append(linkedit, {0x90, 0x00});
    auto bindSize = linkedit.size() - bindAt;
    auto exportAt = linkedit.size();
    append(linkedit, {0x00, 0x01, '_', 'a', 'n', 's', 'w', 'e', 'r', 0x00, exportChild, 0x03, 0x00,
                      0x80, 0x20, 0x00});
    auto exportSize = linkedit.size() - exportAt;

    std::vector<std::uint8_t> commands;
    segment(commands, "__TEXT", 0, kPage, 5);
    segment(commands, "__DATA", kPage, kPage, 3);
    segment(commands, "__LINKEDIT", 2 * kPage, linkedit.size(), 1);
    dylib(commands, 0x0d, "/test/libtiny.dylib");
    dylib(commands, 0x0c, library);
    put32(commands, 0x80000022);
    put32(commands, 48);
    auto offset = [](std::size_t at) { return static_cast<std::uint32_t>(2 * kPage + at); };
    for (std::uint32_t value :
         {offset(rebaseAt), std::uint32_t(rebaseSize), offset(bindAt), std::uint32_t(bindSize), 0u,
          0u, 0u, 0u, offset(exportAt), std::uint32_t(exportSize)})
      put32(commands, value);

    std::uint32_t count = 6;
    if (chainedFixups) {
      for (std::uint32_t value : {0x80000034u, 16u, offset(0), 4u})
        put32(commands, value);
      ++count;
    }

    std::vector<std::uint8_t> file;
    for (std::uint32_t value :
         {0xfeedfacfu, cpuType, 3u, 6u, count, static_cast<std::uint32_t>(commands.size()), 0u, 0u})
      put32(file, value);
    file.insert(file.end(), commands.begin(), commands.end());
    file.resize(kPage);
    file.resize(2 * kPage);
    put64At(file, kPage, 42);
    put64At(file, kPage + 8, 0x10);
    file.insert(file.end(), linkedit.begin(), linkedit.end());
    return file;
  }

  static void put32(std::vector<std::uint8_t> &out, std::uint32_t value) {
    out.insert(out.end(), reinterpret_cast<std::uint8_t *>(&value),
               reinterpret_cast<std::uint8_t *>(&value) + 4);
  }
  static void put64(std::vector<std::uint8_t> &out, std::uint64_t value) {
    out.insert(out.end(), reinterpret_cast<std::uint8_t *>(&value),
               reinterpret_cast<std::uint8_t *>(&value) + 8);
  }
  static void put64At(std::vector<std::uint8_t> &out, std::size_t at, std::uint64_t value) {
    std::memcpy(out.data() + at, &value, sizeof value);
  }
  static void append(std::vector<std::uint8_t> &out, std::initializer_list<std::uint8_t> bytes) {
    out.insert(out.end(), bytes);
  }
  static void uleb(std::vector<std::uint8_t> &out, std::uint64_t value) {
    do {
      std::uint8_t byte = value & 0x7f;
      value >>= 7;
      out.push_back(byte | (value ? 0x80 : 0));
    } while (value);
  }
  static void segment(std::vector<std::uint8_t> &out, const char *name, std::uint64_t address,
                      std::uint64_t fileSize, std::uint32_t protection) {
    put32(out, 0x19);
    put32(out, 72);
    char padded[16] = {};
    std::memcpy(padded, name, std::min(std::strlen(name), sizeof padded));
    out.insert(out.end(), padded, padded + 16);
    for (auto value : {address, kPage, address, fileSize})
      put64(out, value);
    for (std::uint32_t value : {protection, protection, 0u, 0u})
      put32(out, value);
  }
  static void dylib(std::vector<std::uint8_t> &out, std::uint32_t command,
                    const std::string &name) {
    auto size = (24 + name.size() + 1 + 7) / 8 * 8;
    put32(out, command);
    put32(out, static_cast<std::uint32_t>(size));
    for (std::uint32_t value : {24u, 0u, 0x10000u, 0x10000u})
      put32(out, value);
    auto at = out.size();
    out.insert(out.end(), name.begin(), name.end());
    out.resize(at + size - 24, 0);
  }
};
