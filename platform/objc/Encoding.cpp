#include "objc/Encoding.h"

#include <algorithm>
#include <cstring>

namespace {

// Type qualifiers (const, in, out, by reference...) say nothing of the ABI.
const char *skipQualifiers(const char *p) {
  while (*p && std::strchr("rnNoORV", *p))
    ++p;
  return p;
}

// Reads one type at p, returning its name in the tables' notation and
// moving p past it.
std::string readType(const char *&p) {
  p = skipQualifiers(p);
  // An encoding cut short ends here rather than past its end.
  if (!*p)
    return "";
  char c = *p++;
  switch (c) {
  case 'v':
    return "void";
  case '@':
    if (*p == '?') {
      ++p;
      return "block";
    }
    return "id";
  case '#':
    return "Class";
  case ':':
    return "SEL";
  case 'B':
  case 'c':
    return "bool";
  case 'C':
    return "uint8";
  case 's':
    return "int16";
  case 'S':
    return "uint16";
  case 'i':
    return "int32";
  case 'I':
    return "uint32";
  // A long in an encoding is 32 bits, whatever the machine's long is.
  case 'l':
    return "int32";
  case 'L':
    return "uint32";
  case 'q':
    return "int64";
  case 'Q':
    return "uint64";
  case 'f':
    return "float";
  case 'd':
    return "double";
  case '*':
    return "pointer";
  case '^':
    readType(p);
    return "pointer";
  case '{': {
    const char *name = p;
    while (*p && *p != '=' && *p != '}')
      ++p;
    std::string structName(name, p);
    for (int depth = 1; *p && depth > 0; ++p)
      depth += *p == '{' ? 1 : *p == '}' ? -1 : 0;
    return structName;
  }
  default:
    return std::string(1, c);
  }
}

// One type with the frame offset the platform's compiler writes after it.
std::string readValue(const char *&p) {
  std::string type = readType(p);
  while (*p >= '0' && *p <= '9')
    ++p;
  return type;
}

struct Layout {
  std::size_t size;
  std::size_t alignment;
};

// The size and alignment of the type at p, as the machine lays it out,
// moving p past it.
Layout readLayout(const char *&p) {
  p = skipQualifiers(p);
  if (!*p)
    return {0, 1};
  char c = *p++;
  switch (c) {
  case 'B':
  case 'c':
  case 'C':
    return {1, 1};
  case 's':
  case 'S':
    return {2, 2};
  case 'i':
  case 'I':
  case 'l':
  case 'L':
  case 'f':
    return {4, 4};
  case '^':
    readLayout(p);
    return {sizeof(void *), alignof(void *)};
  case '@':
    if (*p == '?')
      ++p;
    return {sizeof(void *), alignof(void *)};
  case '{': {
    while (*p && *p != '=' && *p != '}')
      ++p;
    if (*p == '=')
      ++p;
    Layout layout{0, 1};
    while (*p && *p != '}') {
      Layout field = readLayout(p);
      layout.size = (layout.size + field.alignment - 1) / field.alignment * field.alignment;
      layout.size += field.size;
      layout.alignment = std::max(layout.alignment, field.alignment);
    }
    if (*p == '}')
      ++p;
    layout.size = (layout.size + layout.alignment - 1) / layout.alignment * layout.alignment;
    return layout;
  }
  // 64-bit integers and doubles, pointers, classes, selectors and strings.
  default:
    return {8, 8};
  }
}

} // namespace

namespace platform {

std::size_t structResultSize(const char *encoding) {
  const char *p = skipQualifiers(encoding);
  if (*p != '{')
    return 0;
  return readLayout(p).size;
}

std::string tableNotation(const char *encoding) {
  const char *p = encoding;
  std::string result = readValue(p) + "(";
  // The receiver and the selector are not listed.
  readValue(p);
  readValue(p);
  for (bool first = true; *skipQualifiers(p); first = false) {
    if (!first)
      result += ',';
    result += readValue(p);
  }
  return result + ")";
}

} // namespace platform
