#include "MessageCheck.h"

namespace {

std::string described(const std::vector<Declaration> &declarations) {
  std::string text;
  for (auto &declaration : declarations)
    text += (text.empty() ? "" : ", ") + declaration.types + " (" + declaration.owner + ")";
  return text;
}

} // namespace

MessageCheck::MessageCheck(const SdkTables &tables, const std::vector<PrivateClass> &privateClasses,
                           const std::vector<PrivateSelector> &privateSelectors,
                           const RuntimeLogLines &log)
    : world_(tables), log_(log) {
  for (auto &line : log.unreadable)
    listProblems_.push_back("unreadable log line: " + line);

  for (auto &cls : privateClasses) {
    if (tables.hasClass(cls.standsFor)) {
      auto lineage = tables.superclassesOf(cls.standsFor);
      lineage.insert(lineage.begin(), cls.standsFor);
      world_.addClass(cls.name, lineage);
    } else if (tables.hasProtocol(cls.standsFor)) {
      // The concrete classes behind a protocol are NSObject's.
      world_.addClass(cls.name, {"NSObject"});
      world_.addConformance(cls.name, {cls.standsFor});
    } else {
      listProblems_.push_back("private class " + cls.name + " stands for " + cls.standsFor +
                              ", which the tables do not have");
    }
  }

  for (auto &cls : log.classes)
    ownSuperclass_[cls.name] = cls.superclass;
  for (auto &[name, superclass] : ownSuperclass_)
    world_.addClass(name, chainAbove(name));
  for (auto &method : log.owns)
    world_.setMethod(method.className, method.kind, method.selector, method.types);
  for (auto &selector : privateSelectors) {
    if (!world_.hasClass(selector.className) && !world_.hasProtocol(selector.className))
      listProblems_.push_back("private selector " + selector.selector + " of " +
                              selector.className + ", which is no class the tables or lists have");
    world_.setMethod(selector.className, selector.kind, selector.selector, selector.types);
  }
}

std::vector<std::string> MessageCheck::chainAbove(const std::string &ownClass) const {
  std::vector<std::string> chain;
  std::set<std::string> seen{ownClass};
  std::string cls = ownSuperclass_.at(ownClass);
  while (ownSuperclass_.count(cls) && seen.insert(cls).second) {
    chain.push_back(cls);
    cls = ownSuperclass_.at(cls);
  }
  chain.push_back(cls);
  auto above = world_.superclassesOf(cls);
  chain.insert(chain.end(), above.begin(), above.end());
  return chain;
}

std::string MessageCheck::problemWith(const LoggedMethod &method,
                                      const std::string &receiver) const {
  auto declarations = world_.declarations(receiver, method.kind, method.selector);
  if (declarations.empty())
    return method.line + ": " + receiver + " declares no " +
           (method.kind == MethodKind::Class ? "class" : "instance") + " method " +
           method.selector + ", nor do its superclasses or their protocols";
  for (auto &declaration : declarations)
    if (declaration.types == method.types)
      return "";
  return method.line + ": declared as " + described(declarations);
}

std::vector<std::string> MessageCheck::sendProblems() const {
  std::vector<std::string> problems;
  for (auto &send : log_.sends) {
    std::string problem;
    if (!world_.hasClass(send.className) && !world_.hasProtocol(send.className))
      problem = send.line + ": " + send.className +
                " is no class of the SDK tables, none the libraries made and none listed as "
                "private";
    else
      problem = problemWith(send, send.className);
    if (!problem.empty())
      problems.push_back(problem);
  }
  return problems;
}

std::vector<std::string> MessageCheck::standInProblems() const {
  std::vector<std::string> problems;
  for (auto &method : log_.methods) {
    std::string problem;
    if (!world_.hasClass(method.className) && !world_.hasProtocol(method.className))
      problem = method.line + ": " + method.className +
                " is no class of the SDK tables and none listed as private";
    else
      problem = problemWith(method, method.className);
    if (!problem.empty())
      problems.push_back(problem);
  }
  return problems;
}

std::vector<std::string> MessageCheck::ownProblems() const {
  std::vector<std::string> problems;
  for (auto &method : log_.owns) {
    auto superclass = ownSuperclass_.find(method.className);
    if (superclass == ownSuperclass_.end()) {
      problems.push_back(method.line + ": " + method.className + " has no class line");
      continue;
    }
    // A selector nothing above declares is the class's own.
    if (world_.declarations(superclass->second, method.kind, method.selector).empty())
      continue;
    std::string problem = problemWith(method, superclass->second);
    if (!problem.empty())
      problems.push_back(problem);
  }
  return problems;
}

std::vector<std::string> MessageCheck::listProblems() const { return listProblems_; }
