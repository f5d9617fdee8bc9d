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

} // namespace

namespace platform {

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
