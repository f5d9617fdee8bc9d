#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform::metal {

// A 128-bit digest of byte strings: two multiplicative hashes side by side.
// Enough to tell files and sources apart; not a defence against someone who
// can write into the cache, which is the user's own.
struct ContentHash {
  std::uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull;

  void add(std::string_view text) {
    for (unsigned char c : text) {
      a = (a ^ c) * 0x100000001b3ull;
      b = (b ^ c) * 0x00000100000001b3ull + 0x9e3779b97f4a7c15ull;
    }
    // A separator, so that ("ab", "c") and ("a", "bc") differ.
    a = (a ^ 0xff) * 0x100000001b3ull;
  }

  std::string hex() const {
    char out[33];
    std::snprintf(out, sizeof out, "%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return out;
  }
};

} // namespace platform::metal
