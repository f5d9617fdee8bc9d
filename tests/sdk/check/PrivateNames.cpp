#include "PrivateNames.h"

#include <stdexcept>

namespace {

template <class Row> void forEachRow(std::istream &rows, std::size_t columns, Row row) {
  for (std::string line; std::getline(rows, line);) {
    if (line.empty() || line[0] == '#')
      continue;
    auto fields = tabFields(line);
    if (fields.size() != columns || fields.back().empty())
      throw std::runtime_error("expected " + std::to_string(columns) +
                               " fields, the last a reason: " + line);
    row(fields);
  }
}

MethodKind kindNamed(const std::string &word, const std::string &row) {
  if (word == "instance")
    return MethodKind::Instance;
  if (word == "class")
    return MethodKind::Class;
  throw std::runtime_error("expected instance or class: " + row);
}

} // namespace

std::vector<PrivateClass> readPrivateClasses(std::istream &rows) {
  std::vector<PrivateClass> classes;
  forEachRow(rows, 3, [&](const std::vector<std::string> &f) {
    classes.push_back({f[0], f[1], f[2]});
  });
  return classes;
}

std::vector<PrivateSelector> readPrivateSelectors(std::istream &rows) {
  std::vector<PrivateSelector> selectors;
  forEachRow(rows, 5, [&](const std::vector<std::string> &f) {
    selectors.push_back({f[0], kindNamed(f[1], f[0]), f[2], f[3], f[4]});
  });
  return selectors;
}

void readAmendments(std::istream &rows, SdkTables &tables) {
  forEachRow(rows, 5, [&](const std::vector<std::string> &f) {
    tables.setMethod(f[0], kindNamed(f[1], f[0]), f[2], f[3]);
  });
}
