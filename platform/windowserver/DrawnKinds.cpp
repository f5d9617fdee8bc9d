#include "windowserver/DrawnKinds.h"

#include "appkit/NSControl.h"
#include "appkit/NSGlassEffectView.h"
#include "appkit/NSVisualEffectView.h"
#include "appkit/NSWindow.h"
#include "quartzcore/CAMetalLayer.h"
#include "webkit/WKWebView.h"

#include <array>

namespace platform {

namespace {
struct DrawnKind {
  Class (*classObject)();
  void (*draw)(const DrawingContext &, const NSObject &);
};

template <class Shown, void (*draw)(const DrawingContext &, const Shown &)>
void drawAs(const DrawingContext &context, const NSObject &object) {
  draw(context, static_cast<const Shown &>(object));
}

// The most specific class first.
const std::array kDrawnKinds{
    DrawnKind{&NSTitlebarView::classObject, &drawAs<NSView, drawTitlebar>},
    DrawnKind{&NSButton::classObject, &drawAs<NSView, drawWindowButton>},
    DrawnKind{&NSVisualEffectView::classObject, &drawAs<NSView, drawVisualEffectView>},
    DrawnKind{&NSGlassEffectView::classObject, &drawAs<NSView, drawGlassEffectView>},
    DrawnKind{&WKWebView::classObject, &drawAs<NSView, drawWebPage>},
    DrawnKind{&CAMetalLayer::classObject, &drawAs<CAMetalLayer, drawMetalLayer>},
};
} // namespace

void drawKindContents(const DrawingContext &context, const NSObject &object) {
  for (auto &kind : kDrawnKinds)
    if (object.isKindOfClass(kind.classObject())) {
      kind.draw(context, object);
      return;
    }
}

} // namespace platform
