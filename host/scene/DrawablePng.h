#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Writes BGRA8 pixels, rows top to bottom, as an RGBA PNG whose bytes are
// the drawable's own, premultiplied alpha included: only the channels are
// put in PNG's order. Throws std::runtime_error naming the file when it
// cannot be written.
void writeDrawablePng(const std::string &path, const std::vector<std::uint8_t> &bgra,
                      std::size_t width, std::size_t height);
