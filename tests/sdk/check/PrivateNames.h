#pragma once

#include "SdkTables.h"

#include <istream>
#include <string>
#include <vector>

// A class the tables cannot have: one the frameworks keep to themselves
// (the views inside a window's frame, the proxy an animator returns), or a
// concrete class behind a public protocol. It answers what the public class
// or protocol it stands for declares.
struct PrivateClass {
  std::string name;
  std::string standsFor;
  std::string reason;
};

// A selector that is not public but that the frameworks answer and that is
// sent or registered anyway.
struct PrivateSelector {
  std::string className;
  MethodKind kind;
  std::string selector;
  std::string types;
  std::string reason;
};

// Rows: name, stands for, reason.
std::vector<PrivateClass> readPrivateClasses(std::istream &rows);
// Rows: class, instance or class, selector, types, reason.
std::vector<PrivateSelector> readPrivateSelectors(std::istream &rows);
// Rows the tables lack or have wrong: owner, instance or class, selector,
// types, reason. They replace what the tables say.
void readAmendments(std::istream &rows, SdkTables &tables);
