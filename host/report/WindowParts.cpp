#include "WindowParts.h"

#include "appkit/NSWindow.h"
#include "quartzcore/CAMetalLayer.h"
#include "webkit/WKWebView.h"

std::shared_ptr<NSView> findTaggedSubview(const std::shared_ptr<NSView> &view,
                                          const char *identifier) {
  if (!view)
    return nullptr;
  for (auto &subview : view->subviews())
    if (subview->identifier() == identifier)
      return subview;
  return nullptr;
}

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

std::shared_ptr<CAMetalLayer> findMetalLayer(const NSWindow &overlay) {
  auto view = overlay.contentView();
  if (!view || !view->layer())
    return nullptr;
  for (auto &sublayer : view->layer()->sublayers())
    if (auto metal = objc_cast<CAMetalLayer>(sublayer))
      return metal;
  return nullptr;
}

std::shared_ptr<NSWindow> findGlowOverlay(const NSWindow &window) {
  for (auto &child : window.childWindows())
    if (findMetalLayer(*child))
      return child;
  return nullptr;
}
