#include "appkit/NSAppearance.h"

#include "foundation/NSString.h"

namespace platform {
const std::string NSAppearanceNameAqua = "NSAppearanceNameAqua";
const std::string NSAppearanceNameDarkAqua = "NSAppearanceNameDarkAqua";
} // namespace platform

// The appearances' names as the platform exports them.
extern "C" {
extern id const NSAppearanceNameAqua;
extern id const NSAppearanceNameDarkAqua;
id const NSAppearanceNameAqua = platform::constantString(platform::NSAppearanceNameAqua);
id const NSAppearanceNameDarkAqua = platform::constantString(platform::NSAppearanceNameDarkAqua);
}
