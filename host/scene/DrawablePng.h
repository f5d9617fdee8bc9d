#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// BGRA8 pixels, rows top to bottom, as an RGBA PNG file's bytes whose pixels
// are the drawable's own, premultiplied alpha included: only the channels
// are put in PNG's order. Throws std::runtime_error when they cannot be
// encoded.
std::string encodeDrawablePng(const std::vector<std::uint8_t> &bgra, std::size_t width,
                              std::size_t height);
