#include "frameglass.h"

#include "VibrancyTint.h"
#include "VibrancyView.h"
#include "WindowExport.h"

bool setWindowBackgroundColor(void *window, double red, double green, double blue, double alpha) {
  return windowExport(window, [=](NS::Window *w) {
    NS::View *content = w->contentView();
    if (!content)
      return false;
    NS::VisualEffectView *vibrancy = findVibrancyView(content);
    if (!vibrancy)
      return false;
    tintBackdrop(vibrancy, NS::Color::colorWithSRGBRed(red, green, blue, alpha));
    return true;
  });
}
