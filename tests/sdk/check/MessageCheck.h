#pragma once

#include "PrivateNames.h"
#include "RuntimeLogLines.h"
#include "SdkTables.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// Holds a runtime log to the SDK tables. A receiver's class is looked up in
// the tables; a class the libraries made (its `class` line) answers with
// the methods they added (its `own` lines) and then as its superclass; a
// private class answers as the public class or protocol it stands for; a
// class named like a public protocol answers as that protocol. Each check
// gives one line per problem, naming the log line.
class MessageCheck {
public:
  MessageCheck(const SdkTables &tables, const std::vector<PrivateClass> &privateClasses,
               const std::vector<PrivateSelector> &privateSelectors, const RuntimeLogLines &log);

  // Every message sent is declared for its receiver, with the types sent.
  std::vector<std::string> sendProblems() const;
  // Every method the stand-in registered is declared for its class, with
  // the types registered; its classes are the SDK's or private ones.
  std::vector<std::string> standInProblems() const;
  // A method the libraries added under a selector their class inherits
  // takes and returns what the inherited one does.
  std::vector<std::string> ownProblems() const;
  // The private classes stand for something the tables have, and the log
  // reads.
  std::vector<std::string> listProblems() const;

private:
  std::vector<std::string> chainAbove(const std::string &ownClass) const;
  // Empty when receiver declares the method with its types.
  std::string problemWith(const LoggedMethod &method, const std::string &receiver) const;

  SdkTables world_;
  std::map<std::string, std::string> ownSuperclass_;
  std::vector<std::string> listProblems_;
  const RuntimeLogLines &log_;
};
