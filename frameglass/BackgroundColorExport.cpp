#include "frameglass.h"

#include "VibrancyView.h"
#include "WindowExport.h"
#include "appkit/NSColor.h"
#include "appkit/NSVisualEffectView.h"
#include "quartzcore/CALayer.h"

namespace {
constexpr char kTintViewIdentifier[] = "VantorTintView";

// Any direct subview carrying the tint's identifier is the tint, whatever its
// class.
std::shared_ptr<NSView> findTintView(const NSView &vibrancy) {
  for (auto &subview : vibrancy.subviews())
    if (subview->identifier() == kTintViewIdentifier)
      return subview;
  return nullptr;
}
} // namespace

bool setWindowBackgroundColor(void *window, double red, double green, double blue, double alpha) {
  return windowExport(window, [=](NSWindow &w) {
    auto content = w.contentView();
    if (!content)
      return false;
    auto vibrancy = findVibrancyView(*content);
    if (!vibrancy)
      return false;
    auto tint = findTintView(*vibrancy);
    if (!tint) {
      tint = alloc<NSView>()->initWithFrame(vibrancy->bounds());
      tint->setIdentifier(kTintViewIdentifier);
      tint->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
      tint->setWantsLayer(true);
      vibrancy->addSubview(tint);
    }
    auto colour = NSColor::colorWithSRGBRed(red, green, blue, alpha);
    if (auto &layer = tint->layer())
      layer->setBackgroundColor(colour->CGColor());
    return true;
  });
}
