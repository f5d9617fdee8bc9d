#include "frameglass.h"

#include "VibrancyView.h"
#include "WindowExport.h"
#include "frameworks/QuartzCore.h"

namespace {
constexpr char kTintViewIdentifier[] = "VantorTintView";

// Any direct subview carrying the tint's identifier is the tint, whatever its
// class.
NS::View *findTintView(NS::View *vibrancy) {
  NS::Array *subviews = vibrancy->subviews();
  for (NSUInteger i = 0, n = subviews->count(); i < n; ++i)
    if (NS::View *subview = subviewAt(subviews, i); hasIdentifier(subview, kTintViewIdentifier))
      return subview;
  return nullptr;
}
} // namespace

bool setWindowBackgroundColor(void *window, double red, double green, double blue, double alpha) {
  return windowExport(window, [=](NS::Window *w) {
    NS::View *content = w->contentView();
    if (!content)
      return false;
    NS::VisualEffectView *vibrancy = findVibrancyView(content);
    if (!vibrancy)
      return false;
    NS::View *tint = findTintView(vibrancy);
    if (!tint) {
      auto created = NS::makeView<NS::View>(NS::View::cls(), vibrancy->bounds());
      tint = created.get();
      tint->setIdentifier(NS::String::stringWithUTF8String(kTintViewIdentifier));
      tint->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
      tint->setWantsLayer(true);
      vibrancy->addSubview(tint);
    }
    NS::Color *colour = NS::Color::colorWithSRGBRed(red, green, blue, alpha);
    if (CA::Layer *layer = tint->layer())
      layer->setBackgroundColor(colour->CGColor());
    return true;
  });
}
