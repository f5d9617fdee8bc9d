#include "objc/runtime.h"

#include <mutex>
#include <string>
#include <unordered_set>

namespace {
// Interned names: a selector is the address of its one copy of the name.
// Selectors outlive every reset, as on the platform.
struct SelectorTable {
  std::mutex mutex;
  std::unordered_set<std::string> names;
};

SelectorTable &table() {
  static auto *const selectors = new SelectorTable;
  return *selectors;
}
} // namespace

extern "C" {

SEL sel_registerName(const char *name) {
  if (!name)
    return nullptr;
  auto &selectors = table();
  std::lock_guard lock(selectors.mutex);
  const std::string &interned = *selectors.names.emplace(name).first;
  return reinterpret_cast<SEL>(interned.c_str());
}

SEL sel_getUid(const char *name) { return sel_registerName(name); }

const char *sel_getName(SEL selector) {
  return selector ? reinterpret_cast<const char *>(selector) : "<null selector>";
}
}
