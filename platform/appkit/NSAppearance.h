#pragma once

#include "objc/NSObject.h"

#include <memory>
#include <string>

// The appearances' names as the stand-in's C++ side holds them; the
// platform's string objects of the same names have C linkage.
namespace platform {
extern const std::string NSAppearanceNameAqua;
extern const std::string NSAppearanceNameDarkAqua;
} // namespace platform

// A set of drawing rules, light or dark, known by its name.
class NSAppearance : public NSObject {
  NS_CLASS(NSAppearance, NSObject)

public:
  explicit NSAppearance(std::string name) : name_(std::move(name)) {}

  // A new object each time; nil for a name that is no appearance of the
  // platform's.
  static std::shared_ptr<NSAppearance> appearanceNamed(const std::string &name);

  const std::string &name() const { return name_; }

private:
  std::string name_;
};

namespace platform {
// The appearance of the system's light or dark setting.
std::shared_ptr<NSAppearance> systemAppearance();
} // namespace platform
