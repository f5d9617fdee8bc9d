#include "windowserver/ViewKinds.h"

#include "appkit/NSControl.h"
#include "appkit/NSVisualEffectView.h"
#include "appkit/NSWindow.h"
#include "webkit/WKWebView.h"

#include <array>

namespace platform {

namespace {
struct ViewKind {
  Class (*classObject)();
  void (*draw)(const DrawingContext &, const NSView &);
};

// The most specific class first.
const std::array kViewKinds{
    ViewKind{&NSTitlebarView::classObject, &drawTitlebar},
    ViewKind{&NSButton::classObject, &drawWindowButton},
    ViewKind{&NSVisualEffectView::classObject, &drawVisualEffectView},
    ViewKind{&WKWebView::classObject, &drawWebPage},
};
} // namespace

void drawViewKindContents(const DrawingContext &context, const NSView &view) {
  for (auto &kind : kViewKinds)
    if (view.isKindOfClass(kind.classObject())) {
      kind.draw(context, view);
      return;
    }
}

} // namespace platform
