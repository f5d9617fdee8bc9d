#include "SdkTables.h"

#include <regex>
#include <sstream>

namespace {

// A generic class's parameters say nothing of its lineage:
// NSDictionary<KeyType,ObjectType> is NSDictionary.
std::string withoutTypeParameters(const std::string &text) {
  static const std::regex parameters("<[^<>]*>");
  return std::regex_replace(text, parameters, "");
}

std::vector<std::string> commaList(const std::string &text) {
  std::vector<std::string> items;
  std::istringstream in(withoutTypeParameters(text));
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty())
      items.push_back(item);
  return items;
}

template <class Row> void forEachRow(std::istream &rows, Row row) {
  for (std::string line; std::getline(rows, line);)
    if (!line.empty() && line[0] != '#')
      row(tabFields(line));
}

} // namespace

std::vector<std::string> tabFields(const std::string &line) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  for (;;) {
    auto tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos)
      return fields;
    start = tab + 1;
  }
}

std::string normalisedTypes(const std::string &types) {
  // Only names that stand for exactly one ABI class; anything else stays as
  // it is and so fails to match.
  static const std::map<std::string, std::string> kAliases = {
      {"c_uchar", "uint8"},
      {"c_short", "int16"},
      {"c_ushort", "uint16"},
      {"c_longlong", "int64"},
      {"c_ulonglong", "uint64"},
      // NSUInteger and NSInteger enumerations.
      {"NSRectEdge", "uint64"},
      {"NSComparisonResult", "int64"},
      {"NSRect", "CGRect"},
  };
  static const std::regex name("[A-Za-z_][A-Za-z0-9_]*");
  std::string result;
  auto last = types.cbegin();
  for (std::sregex_iterator it(types.begin(), types.end(), name), end; it != end; ++it) {
    result.append(last, (*it)[0].first);
    auto alias = kAliases.find(it->str());
    result += alias == kAliases.end() ? it->str() : alias->second;
    last = (*it)[0].second;
  }
  return result.append(last, types.cend());
}

void SdkTables::readClasses(std::istream &rows) {
  forEachRow(rows, [&](const std::vector<std::string> &fields) {
    addClass(fields[0], fields.size() > 1 ? commaList(fields[1]) : std::vector<std::string>{});
  });
}

void SdkTables::readConformances(std::istream &rows) {
  forEachRow(rows, [&](const std::vector<std::string> &fields) {
    addConformance(fields[0],
                   fields.size() > 1 ? commaList(fields[1]) : std::vector<std::string>{});
  });
}

void SdkTables::readMethods(std::istream &rows) {
  forEachRow(rows, [&](const std::vector<std::string> &fields) {
    if (fields.size() == 4)
      setMethod(fields[0], fields[1] == "class" ? MethodKind::Class : MethodKind::Instance,
                fields[2], normalisedTypes(fields[3]));
  });
}

void SdkTables::addClass(const std::string &name, const std::vector<std::string> &superclasses) {
  superclasses_[name] = superclasses;
}

void SdkTables::addConformance(const std::string &owner,
                               const std::vector<std::string> &protocols) {
  auto &adopted = protocols_[owner];
  adopted.insert(adopted.end(), protocols.begin(), protocols.end());
  owners_.insert(owner);
}

void SdkTables::setMethod(const std::string &owner, MethodKind kind, const std::string &selector,
                          const std::string &types) {
  methods_[{owner, kind, selector}] = types;
  owners_.insert(owner);
}

bool SdkTables::hasProtocol(const std::string &name) const {
  return !hasClass(name) && owners_.count(name) != 0;
}

std::vector<std::string> SdkTables::superclassesOf(const std::string &name) const {
  auto found = superclasses_.find(name);
  return found == superclasses_.end() ? std::vector<std::string>{} : found->second;
}

std::vector<std::string> SdkTables::lineage(const std::string &receiver) const {
  std::vector<std::string> classes{receiver};
  auto superclasses = superclassesOf(receiver);
  classes.insert(classes.end(), superclasses.begin(), superclasses.end());
  return classes;
}

void SdkTables::addOwnDeclaration(const std::string &owner, MethodKind kind,
                                  const std::string &selector,
                                  std::vector<Declaration> &found) const {
  auto method = methods_.find({owner, kind, selector});
  if (method != methods_.end())
    found.push_back({owner, method->second});
}

void SdkTables::addProtocolDeclarations(const std::string &owner, MethodKind kind,
                                        const std::string &selector, std::set<std::string> &visited,
                                        std::vector<Declaration> &found) const {
  auto adopted = protocols_.find(owner);
  if (adopted == protocols_.end())
    return;
  for (auto &protocol : adopted->second) {
    if (!visited.insert(protocol).second)
      continue;
    addOwnDeclaration(protocol, kind, selector, found);
    addProtocolDeclarations(protocol, kind, selector, visited, found);
  }
}

std::vector<Declaration> SdkTables::declarations(const std::string &receiver, MethodKind kind,
                                                 const std::string &selector) const {
  std::vector<Declaration> found;
  auto classes = lineage(receiver);
  auto walk = [&](MethodKind asKind) {
    std::set<std::string> visited;
    for (auto &cls : classes) {
      addOwnDeclaration(cls, asKind, selector, found);
      addProtocolDeclarations(cls, asKind, selector, visited, found);
    }
  };
  walk(kind);
  if (kind == MethodKind::Class && hasClass(classes.back())) {
    classes = lineage(classes.back());
    walk(MethodKind::Instance);
  }
  return found;
}
