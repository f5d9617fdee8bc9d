#include "foundation/NSString.h"

// The appearances' names as the platform exports them.
extern "C" {
extern id const NSAppearanceNameAqua;
extern id const NSAppearanceNameDarkAqua;
id const NSAppearanceNameAqua = platform::constantString("NSAppearanceNameAqua");
id const NSAppearanceNameDarkAqua = platform::constantString("NSAppearanceNameDarkAqua");
}
