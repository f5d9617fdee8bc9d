#pragma once

#include "objc/NSObject.h"

#include <memory>
#include <string>

class NSString;

// The user's preferences as an application reads them. Only the global
// domain the system's settings write is modelled; tests set its values with
// platform::testing::setUserDefault.
class NSUserDefaults : public NSObject {
  NS_CLASS(NSUserDefaults, NSObject)

public:
  static std::shared_ptr<NSUserDefaults> standardUserDefaults();

  // nil when the key has no value.
  std::shared_ptr<NSString> stringForKey(const std::string &key) const;
};
