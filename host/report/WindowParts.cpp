#include "WindowParts.h"

#include "appkit/NSGlassEffectView.h"
#include "appkit/NSVisualEffectView.h"
#include "appkit/NSWindow.h"
#include "objc/runtime.h"
#include "quartzcore/CALayer.h"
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

std::vector<NSRect> dragExclusionsOf(NSView &strip) {
  id object = strip.objcObject();
  Ivar ivar = class_getInstanceVariable(object_getClass(object), "_dragExclusions");
  if (!ivar)
    return {};
  const double *stored = *reinterpret_cast<const double *const *>(
      reinterpret_cast<const char *>(object) + ivar_getOffset(ivar));
  std::vector<NSRect> holes;
  for (int i = 0, count = stored ? static_cast<int>(stored[0]) : 0; i < count; ++i) {
    const double *hole = stored + 1 + 4 * i;
    holes.push_back(NSMakeRect(hole[0], hole[1], hole[2], hole[3]));
  }
  return holes;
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

std::shared_ptr<NSVisualEffectView> findBackdrop(const std::shared_ptr<NSView> &content) {
  for (const char *identifier : {"VantorVibrancyView", "VantorGlassView"})
    if (auto backdrop = objc_cast<NSVisualEffectView>(findTaggedSubview(content, identifier)))
      return backdrop;
  return nullptr;
}

std::vector<NSRect> backdropRegionsOf(const std::shared_ptr<NSView> &content) {
  std::shared_ptr<NSView> backdrop = findGlass(content);
  if (!backdrop)
    backdrop = findBackdrop(content);
  std::shared_ptr<CALayer> layer = backdrop ? backdrop->layer() : nullptr;
  if (!layer || !layer->mask())
    return {};
  std::vector<NSRect> regions;
  CGFloat height = backdrop->bounds().size.height;
  for (auto &part : layer->mask()->sublayers()) {
    CGRect frame = part->frame();
    if (!backdrop->isFlipped())
      frame.origin.y = height - frame.origin.y - frame.size.height;
    regions.push_back(frame);
  }
  return regions;
}

std::shared_ptr<NSGlassEffectView> findGlass(const std::shared_ptr<NSView> &content) {
  if (!content)
    return nullptr;
  for (auto &subview : content->subviews())
    if (auto glass = objc_cast<NSGlassEffectView>(subview))
      return glass;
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
