#include "objc/MessageLookup.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace {
// Looked up by the caller's text, so a known selector costs no allocation.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    return std::hash<std::string_view>{}(name);
  }
};

// Interned names: a selector is the address of its one copy of the name.
// Selectors outlive every reset, as on the platform.
struct SelectorTable {
  std::mutex mutex;
  std::unordered_set<std::string, NameHash, std::equal_to<>> names;
  // The selectors themselves, to tell one from another pointer.
  std::unordered_set<const void *> selectors;
};

SelectorTable &table() {
  static auto *const selectors = new SelectorTable;
  return *selectors;
}
} // namespace

namespace platform {

bool isSelector(const void *pointer) {
  auto &selectors = table();
  std::lock_guard lock(selectors.mutex);
  return selectors.selectors.count(pointer) != 0;
}

} // namespace platform

extern "C" {

SEL sel_registerName(const char *name) {
  if (!name)
    return nullptr;
  auto &selectors = table();
  std::lock_guard lock(selectors.mutex);
  auto known = selectors.names.find(std::string_view(name));
  if (known == selectors.names.end()) {
    known = selectors.names.emplace(name).first;
    selectors.selectors.insert(known->c_str());
  }
  return reinterpret_cast<SEL>(known->c_str());
}

SEL sel_getUid(const char *name) { return sel_registerName(name); }

const char *sel_getName(SEL selector) {
  return selector ? reinterpret_cast<const char *>(selector) : "<null selector>";
}
}
