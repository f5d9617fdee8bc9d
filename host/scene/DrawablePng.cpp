#include "DrawablePng.h"

#include <png.h>

#include <csetjmp>
#include <new>
#include <stdexcept>

namespace {
void appendToString(png_structp png, png_bytep data, png_size_t length) {
  bool appended = true;
  try {
    static_cast<std::string *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char *>(data), length);
  } catch (const std::bad_alloc &) {
    appended = false;
  }
  // Outside the handler: libpng leaves by a long jump.
  if (!appended)
    png_error(png, "out of memory");
}

// libpng reports errors by a long jump back here, so nothing with a
// destructor lives in this function.
bool encodeImage(std::string &file, const std::uint8_t *rgba, png_uint_32 width,
                 png_uint_32 height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &file, appendToString, nullptr);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (png_uint_32 row = 0; row < height; ++row)
    png_write_row(png, rgba + static_cast<std::size_t>(row) * width * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
} // namespace

std::string encodeDrawablePng(const std::vector<std::uint8_t> &bgra, std::size_t width,
                              std::size_t height) {
  if (width == 0 || height == 0 || bgra.size() != width * height * 4)
    throw std::runtime_error("no drawable to encode");
  std::vector<std::uint8_t> rgba(bgra.size());
  for (std::size_t i = 0; i < bgra.size(); i += 4) {
    rgba[i] = bgra[i + 2];
    rgba[i + 1] = bgra[i + 1];
    rgba[i + 2] = bgra[i];
    rgba[i + 3] = bgra[i + 3];
  }
  std::string file;
  if (!encodeImage(file, rgba.data(), static_cast<png_uint_32>(width),
                   static_cast<png_uint_32>(height)))
    throw std::runtime_error("cannot encode the drawable as a PNG");
  return file;
}
