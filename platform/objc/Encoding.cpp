#include "objc/Encoding.h"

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
  case 'l':
  case 'q':
    return "int64";
  case 'L':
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

} // namespace

namespace platform {

std::string tableNotation(const char *encoding) {
  const char *p = encoding;
  std::string result = readType(p) + "(";
  // The receiver and the selector are not listed.
  readType(p);
  readType(p);
  bool first = true;
  while (*(p = skipQualifiers(p))) {
    while (*p >= '0' && *p <= '9')
      ++p;
    if (!*p)
      break;
    if (!first)
      result += ',';
    result += readType(p);
    first = false;
  }
  return result + ")";
}

} // namespace platform
