#include "foundation/NSUserDefaults.h"

#include "ProcessState.h"
#include "foundation/NSString.h"
#include "objc/Methods.h"

std::shared_ptr<NSUserDefaults> NSUserDefaults::standardUserDefaults() {
  auto &defaults = platform::state().settings.standardUserDefaults;
  if (!defaults)
    defaults = alloc<NSUserDefaults>();
  return defaults;
}

std::shared_ptr<NSString> NSUserDefaults::stringForKey(const std::string &key) const {
  auto &values = platform::state().settings.userDefaults;
  auto found = values.find(key);
  return found == values.end() ? nullptr : alloc<NSString>(found->second);
}

void platform::testing::setUserDefault(const std::string &key, const std::string *value) {
  auto &values = platform::state().settings.userDefaults;
  if (value)
    values[key] = *value;
  else
    values.erase(key);
}

NS_IMPLEMENT_CLASS(NSUserDefaults, NSObject) {
  using namespace platform;
  classMethod<&NSUserDefaults::standardUserDefaults>(cls, "standardUserDefaults");
  method<&NSUserDefaults::stringForKey>(cls, "stringForKey:");
}
