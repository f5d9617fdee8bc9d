#include "frameglass.h"

#include "WindowExport.h"
#include "webkit/WKWebView.h"

namespace {
// Depth first, pre-order, subviews back to front; a web view's own subviews
// are not searched.
std::shared_ptr<WKWebView> findWebView(const std::shared_ptr<NSView> &view) {
  if (!view)
    return nullptr;
  if (auto webView = objc_cast<WKWebView>(view))
    return webView;
  for (auto &subview : view->subviews())
    if (auto found = findWebView(subview))
      return found;
  return nullptr;
}
} // namespace

bool setWebViewInspectable(void *window, bool inspectable) {
  return windowExport(window, [inspectable](NSWindow &w) {
    auto webView = findWebView(w.contentView());
    if (!webView)
      return false;
    // Systems before the property existed leave the web view as it is.
    if (webView->respondsToSelector("setInspectable:"))
      webView->setInspectable(inspectable);
    return true;
  });
}
