#pragma once

#include "MachOError.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

namespace macho {

// Reads little-endian fields out of untrusted bytes: every read is checked
// against the end, and a read past it is refused with what was being read.
class ByteReader {
public:
  ByteReader(std::span<const std::uint8_t> bytes, std::string what)
      : bytes_(bytes), what_(std::move(what)) {}

  template <class T> T read(std::uint64_t offset, const char *field) const {
    static_assert(std::is_trivially_copyable_v<T>);
    require(offset, sizeof(T), field);
    T value;
    std::memcpy(&value, bytes_.data() + offset, sizeof(T));
    return value;
  }

  std::span<const std::uint8_t> slice(std::uint64_t offset, std::uint64_t size,
                                      const char *field) const {
    require(offset, size, field);
    return bytes_.subspan(offset, size);
  }

  // A string ending in a zero byte before the end.
  std::string cstring(std::uint64_t offset, const char *field) const {
    require(offset, 1, field);
    const void *end = std::memchr(bytes_.data() + offset, 0, bytes_.size() - offset);
    if (!end)
      fail(std::string(field) + " runs past the end");
    return std::string(reinterpret_cast<const char *>(bytes_.data() + offset),
                       static_cast<const char *>(end));
  }

  std::uint64_t uleb(std::uint64_t &offset, const char *field) const {
    std::uint64_t value = 0;
    for (unsigned shift = 0;; shift += 7) {
      auto byte = read<std::uint8_t>(offset++, field);
      if (shift > 63 || (shift == 63 && (byte & 0x7e)))
        fail(std::string(field) + " does not fit in 64 bits");
      value |= std::uint64_t(byte & 0x7f) << shift;
      if (!(byte & 0x80))
        return value;
    }
  }

  std::int64_t sleb(std::uint64_t &offset, const char *field) const {
    std::uint64_t value = 0;
    unsigned shift = 0;
    std::uint8_t byte;
    do {
      byte = read<std::uint8_t>(offset++, field);
      if (shift > 63)
        fail(std::string(field) + " does not fit in 64 bits");
      value |= std::uint64_t(byte & 0x7f) << shift;
      shift += 7;
    } while (byte & 0x80);
    if (shift < 64 && (byte & 0x40))
      value |= ~std::uint64_t(0) << shift;
    return static_cast<std::int64_t>(value);
  }

  std::uint64_t size() const { return bytes_.size(); }
  [[noreturn]] void fail(const std::string &reason) const {
    throw MachOError(what_ + ": " + reason);
  }

private:
  void require(std::uint64_t offset, std::uint64_t size, const char *field) const {
    if (offset > bytes_.size() || size > bytes_.size() - offset)
      fail(std::string(field) + " lies past the end");
  }

  std::span<const std::uint8_t> bytes_;
  std::string what_;
};

} // namespace macho
