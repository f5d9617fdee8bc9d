#include "webkit/WKWebView.h"

#include "ProcessState.h"
#include "objc/Methods.h"

#include <cstdio>
#include <cstdlib>

namespace {
bool isInspectableSelector(std::string_view selector) {
  return selector == "setInspectable:" || selector == "isInspectable";
}

// Where an older system would throw for the unknown selector.
[[noreturn]] void unrecognizedSelector(const char *selector) {
  std::fprintf(stderr, "-[WKWebView %s]: unrecognized selector sent to instance\n", selector);
  std::abort();
}
} // namespace

WKWebView::WKWebView() : hasInspectable_(!platform::state().faults.webViewsLackInspectable) {}

bool WKWebView::respondsToSelector(std::string_view selector) const {
  if (!hasInspectable_ && isInspectableSelector(selector))
    return false;
  return NSView::respondsToSelector(selector);
}

bool WKWebView::isInspectable() const {
  if (!hasInspectable_)
    unrecognizedSelector("isInspectable");
  return inspectable_;
}

void WKWebView::setInspectable(bool inspectable) {
  if (!hasInspectable_)
    unrecognizedSelector("setInspectable:");
  inspectable_ = inspectable;
}

NS_IMPLEMENT_CLASS(WKWebView, NSView) {
  platform::method<&WKWebView::isInspectable>(cls, "isInspectable");
  platform::method<&WKWebView::setInspectable>(cls, "setInspectable:");
}
