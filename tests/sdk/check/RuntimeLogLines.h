#pragma once

#include "SdkTables.h"

#include <istream>
#include <string>
#include <vector>

// A message or a method as the runtime log has it: `send CLASS SELECTOR
// TYPES` (a message the libraries sent; CLASS is the receiver's),
// `method ...` (one the stand-in registered), `own ...` (one the libraries
// added to a class of their own). A class message's CLASS starts with +.
struct LoggedMethod {
  std::string line;
  std::string className;
  MethodKind kind;
  std::string selector;
  std::string types;
};

// `class NAME SUPERCLASS`: a class the libraries made at run time.
struct LoggedClass {
  std::string name;
  std::string superclass;
};

struct RuntimeLogLines {
  std::vector<LoggedMethod> sends, methods, owns;
  std::vector<LoggedClass> classes;
  // Lines of no known form.
  std::vector<std::string> unreadable;
};

RuntimeLogLines readRuntimeLog(std::istream &log);
