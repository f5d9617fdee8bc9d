#pragma once

// Writing DWARF call frame instructions and their LEB128 numbers.

#include <cstdint>
#include <vector>

namespace macho::dwarf {

inline void uleb(std::vector<std::uint8_t> &out, std::uint64_t value) {
  do {
    std::uint8_t byte = value & 0x7f;
    value >>= 7;
    out.push_back(byte | (value ? 0x80 : 0));
  } while (value);
}

inline void sleb(std::vector<std::uint8_t> &out, std::int64_t value) {
  bool more;
  do {
    std::uint8_t byte = value & 0x7f;
    value >>= 7;
    more = !((value == 0 && !(byte & 0x40)) || (value == -1 && (byte & 0x40)));
    out.push_back(byte | (more ? 0x80 : 0));
  } while (more);
}

// The frame's address is reg + offset.
inline void defineCfa(std::vector<std::uint8_t> &out, std::uint8_t reg, std::uint64_t offset) {
  out.push_back(0x0c);
  uleb(out, reg);
  uleb(out, offset);
}

// reg is saved `slots` eight-byte slots below the frame's address.
inline void saved(std::vector<std::uint8_t> &out, std::uint8_t reg, std::uint64_t slots) {
  if (reg < 64) {
    out.push_back(0x80 | reg);
  } else {
    out.push_back(0x05);
    uleb(out, reg);
  }
  uleb(out, slots);
}

} // namespace macho::dwarf
