#include "PrintableText.h"

#include <cstdio>

namespace {
void appendEscaped(std::string &out, unsigned char byte) {
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
  out += escaped;
}
} // namespace

std::string printableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte < 0x20 || byte == 0x7f) {
      appendEscaped(out, byte);
    } else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
      // U+0080 to U+009F, the C1 controls, as their two bytes.
      appendEscaped(out, byte);
      appendEscaped(out, next);
      ++i;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}
