#include "frameglass.h"

#include "ExportReason.h"
#include "VibrancyView.h"
#include "WindowExport.h"
#include "frameworks/WebKit.h"

namespace {
// Depth first, pre-order, subviews back to front; a web view's own subviews
// are not searched.
WK::WebView *findWebView(NS::View *view) {
  if (!view)
    return nullptr;
  if (view->isKindOfClass(WK::WebView::cls()))
    return objc::as<WK::WebView>(view);
  NS::Array *subviews = view->subviews();
  for (NSUInteger i = 0, n = subviews->count(); i < n; ++i)
    if (WK::WebView *found = findWebView(subviewAt(subviews, i)))
      return found;
  return nullptr;
}
} // namespace

bool setWebViewInspectable(void *window, bool inspectable) {
  return windowExport(window, [inspectable](NS::Window *w) {
    WK::WebView *webView = findWebView(w->contentView());
    if (!webView) {
      failBecause("no web view in the window's content view");
      return false;
    }
    // Systems before the property existed leave the web view as it is.
    if (webView->respondsToSelector(objc::selector<"setInspectable:">()))
      webView->setInspectable(inspectable);
    return true;
  });
}
