#include "frameglass.h"

#include "WindowExport.h"

bool setWindowAppearance(void *window, std::int32_t appearance) {
  return windowExport(window, [appearance](NS::Window *w) {
    switch (appearance) {
    case 0:
      w->setAppearance(nullptr);
      return true;
    case 1:
      w->setAppearance(NS::Appearance::appearanceNamed(NSAppearanceNameAqua));
      return true;
    case 2:
      w->setAppearance(NS::Appearance::appearanceNamed(NSAppearanceNameDarkAqua));
      return true;
    default:
      failBecause("appearance %d is none of 0 (the system's), 1 (light) and 2 (dark)", appearance);
      return false;
    }
  });
}
