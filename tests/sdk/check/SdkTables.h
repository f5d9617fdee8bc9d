#pragma once

#include <istream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

enum class MethodKind { Instance, Class };

// Where a selector was found and with what types, in the tables' notation.
struct Declaration {
  std::string owner;
  std::string types;
};

// The SDK's classes, the protocols each class or protocol adopts, and their
// methods, as the tables in the SDK folder have them; the classes, protocols
// and methods the checks add besides.
class SdkTables {
public:
  // Tab-separated rows; lines starting with # are comments.
  void readClasses(std::istream &rows);
  void readConformances(std::istream &rows);
  void readMethods(std::istream &rows);

  // A class and its superclasses, nearest first.
  void addClass(const std::string &name, const std::vector<std::string> &superclasses);
  void addConformance(const std::string &owner, const std::vector<std::string> &protocols);
  // Adds a declaration, or gives an existing one other types.
  void setMethod(const std::string &owner, MethodKind kind, const std::string &selector,
                 const std::string &types);

  bool hasClass(const std::string &name) const { return superclasses_.count(name) != 0; }
  // Nearest first; none for a root class or a name that is no class.
  std::vector<std::string> superclassesOf(const std::string &name) const;
  // A name the tables know that is not a class: a protocol.
  bool hasProtocol(const std::string &name) const;

  // Every declaration of selector that a message of that kind to an
  // instance (or the class object) of receiver finds: on the class, its
  // superclasses and every protocol they adopt, and the protocols those
  // adopt. A class message also finds the root class's instance methods, as
  // the root metaclass inherits from the root class. receiver may be a
  // protocol, standing for an object known only by it.
  std::vector<Declaration> declarations(const std::string &receiver, MethodKind kind,
                                        const std::string &selector) const;

private:
  std::vector<std::string> lineage(const std::string &receiver) const;
  void addProtocolDeclarations(const std::string &owner, MethodKind kind,
                               const std::string &selector, std::set<std::string> &visited,
                               std::vector<Declaration> &found) const;
  void addOwnDeclaration(const std::string &owner, MethodKind kind, const std::string &selector,
                         std::vector<Declaration> &found) const;

  std::map<std::string, std::vector<std::string>> superclasses_;
  std::map<std::string, std::vector<std::string>> protocols_;
  std::map<std::tuple<std::string, MethodKind, std::string>, std::string> methods_;
  std::set<std::string> owners_;
};

// The tables' types in one notation: ABI classes for the type names that
// some rows carry as the SDK or its bindings spell them (c_ushort is uint16,
// NSRectEdge is uint64, ...).
std::string normalisedTypes(const std::string &types);

// Splits a tab-separated row into its fields.
std::vector<std::string> tabFields(const std::string &line);
