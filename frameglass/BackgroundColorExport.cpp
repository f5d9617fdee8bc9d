#include "frameglass.h"

#include "ContentView.h"
#include "FiniteArguments.h"
#include "VibrancyTint.h"
#include "VibrancyView.h"
#include "WindowExport.h"

bool setWindowBackgroundColor(void *window, double red, double green, double blue, double alpha) {
  return windowExport(window, [=](NS::Window *w) {
    if (!areFinite({{"red", red}, {"green", green}, {"blue", blue}, {"alpha", alpha}}))
      return false;
    NS::View *content = contentViewOf(w);
    if (!content)
      return false;
    NS::VisualEffectView *vibrancy = findVibrancyView(content);
    if (!vibrancy) {
      failBecause("the window has no backdrop of enableWindowVibrancy to tint");
      return false;
    }
    tintBackdrop(vibrancy, NS::Color::colorWithSRGBRed(red, green, blue, alpha));
    return true;
  });
}
