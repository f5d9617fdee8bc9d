#include "appkit/NSAppearance.h"

#include "ProcessState.h"
#include "objc/Methods.h"

std::shared_ptr<NSAppearance> NSAppearance::appearanceNamed(const std::string &name) {
  if (name != platform::NSAppearanceNameAqua && name != platform::NSAppearanceNameDarkAqua)
    return nullptr;
  return alloc<NSAppearance>(name);
}

std::shared_ptr<NSAppearance> platform::systemAppearance() {
  return NSAppearance::appearanceNamed(state().settings.darkAppearance ? NSAppearanceNameDarkAqua
                                                                       : NSAppearanceNameAqua);
}

NS_IMPLEMENT_CLASS(NSAppearance, NSObject) {
  using namespace platform;
  classMethod<&NSAppearance::appearanceNamed>(cls, "appearanceNamed:");
  method<&NSAppearance::name>(cls, "name");
}
