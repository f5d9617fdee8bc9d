#include "VibrancyTint.h"

#include "VibrancyView.h"
#include "frameworks/QuartzCore.h"

namespace {
constexpr char kTintViewIdentifier[] = "VantorTintView";

// Any direct subview carrying the tint's identifier is the tint, whatever its
// class.
NS::View *findTintView(NS::View *backdrop) {
  NS::Array *subviews = backdrop->subviews();
  for (NSUInteger i = 0, n = subviews->count(); i < n; ++i)
    if (NS::View *subview = subviewAt(subviews, i); hasIdentifier(subview, kTintViewIdentifier))
      return subview;
  return nullptr;
}
} // namespace

void tintBackdrop(NS::View *backdrop, NS::Color *colour) {
  NS::View *tint = findTintView(backdrop);
  if (!colour) {
    if (tint)
      tint->removeFromSuperview();
    return;
  }
  if (!tint) {
    auto created = NS::makeView<NS::View>(NS::View::cls(), backdrop->bounds());
    tint = created.get();
    tint->setIdentifier(NS::String::stringWithUTF8String(kTintViewIdentifier));
    tint->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    tint->setWantsLayer(true);
    backdrop->addSubview(tint);
  }
  if (CA::Layer *layer = tint->layer())
    layer->setBackgroundColor(colour->CGColor());
}
