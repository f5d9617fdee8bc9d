#include "RuntimeLogLines.h"

#include <sstream>

RuntimeLogLines readRuntimeLog(std::istream &log) {
  RuntimeLogLines read;
  for (std::string line; std::getline(log, line);) {
    if (line.empty())
      continue;
    std::istringstream words(line);
    std::string fact, name, selector, types, extra;
    words >> fact >> name;
    if (fact == "class" && !name.empty() && words >> selector && !(words >> extra)) {
      read.classes.push_back({name, selector});
      continue;
    }
    auto *methods = fact == "send"     ? &read.sends
                    : fact == "method" ? &read.methods
                    : fact == "own"    ? &read.owns
                                       : nullptr;
    bool isClassMessage = name.size() > 1 && name[0] == '+';
    if (!methods || name.empty() || !(words >> selector >> types) || words >> extra) {
      read.unreadable.push_back(line);
      continue;
    }
    methods->push_back({line, isClassMessage ? name.substr(1) : name,
                        isClassMessage ? MethodKind::Class : MethodKind::Instance, selector,
                        types});
  }
  return read;
}
