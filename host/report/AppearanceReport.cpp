#include "AppearanceReport.h"

#include "ReportFormat.h"
#include "WindowParts.h"
#include "appkit/NSAppearance.h"
#include "appkit/NSColor.h"
#include "appkit/NSControl.h"
#include "appkit/NSGlassEffectView.h"
#include "appkit/NSVisualEffectView.h"
#include "appkit/NSWindow.h"
#include "quartzcore/CALayer.h"
#include "webkit/WKWebView.h"

#include <cstdio>

namespace {
std::string describeRect(NSRect r) {
  return format("(%g, %g, %g × %g)", r.origin.x, r.origin.y, r.size.width, r.size.height);
}
} // namespace

namespace {
std::string describeSeeThrough(const NSWindow &window) {
  bool clear = window.backgroundColor()->alphaComponent() == 0;
  return format("opaque %s, background %s, title bar %s; ", window.isOpaque() ? "yes" : "no",
                clear ? "clear" : "coloured",
                window.titlebarAppearsTransparent() ? "transparent" : "drawn");
}
} // namespace

std::string describeBackdrop(const NSWindow &window) {
  std::string text = describeSeeThrough(window);
  auto content = window.contentView();
  auto backdrop = findBackdrop(content);
  if (!backdrop)
    return text + "no backdrop";
  bool behindAll = content->subviews().front() == backdrop;
  return text + format("backdrop %s%s, material %lld, blending %lld, state %lld",
                       describeRect(backdrop->frame()).c_str(),
                       behindAll ? " behind everything" : "",
                       static_cast<long long>(backdrop->material()),
                       static_cast<long long>(backdrop->blendingMode()),
                       static_cast<long long>(backdrop->state()));
}

std::string describeGlass(const NSWindow &window) {
  auto content = window.contentView();
  auto glass = findGlass(content);
  if (!glass) {
    // On a system without glass, the backdrop stands in for it.
    std::string seeThrough = describeSeeThrough(window);
    std::string tint = describeTint(window);
    return seeThrough + "no glass; " + describeBackdrop(window).substr(seeThrough.size()) +
           (tint == "no tint" ? "" : "; " + tint);
  }
  auto radius = glass->cornerRadius();
  std::string tint = "no tint";
  if (auto &color = glass->tintColor()) {
    auto &c = color->CGColor()->components;
    tint = format("tint (%g, %g, %g, %g)", c[0], c[1], c[2], c[3]);
  }
  bool behindAll = content->subviews().front() == glass;
  return describeSeeThrough(window) +
         format("glass %s%s, %s, corner radius %g, %s", describeRect(glass->frame()).c_str(),
                behindAll ? " behind everything" : "",
                glass->style() == NSGlassEffectViewStyleClear ? "clear" : "regular", radius,
                tint.c_str());
}

std::string describeAppearance(const NSWindow &window) {
  auto kind = [](const std::shared_ptr<NSAppearance> &appearance) {
    return appearance && appearance->name() == platform::NSAppearanceNameDarkAqua ? "dark"
                                                                                  : "light";
  };
  auto own = window.appearance();
  return format("appearance %s, drawn %s", own ? kind(own) : "following the system",
                kind(window.effectiveAppearance()));
}

std::string describeTint(const NSWindow &window) {
  auto tint = findTaggedSubview(findBackdrop(window.contentView()), "VantorTintView");
  if (!tint)
    return "no tint";
  if (!tint->layer() || !tint->layer()->backgroundColor())
    return "tint " + describeRect(tint->frame()) + " without a colour";
  auto &c = tint->layer()->backgroundColor()->components;
  return "tint " + describeRect(tint->frame()) +
         format(" in the backdrop, colour (%g, %g, %g, %g)", c[0], c[1], c[2], c[3]);
}

std::string describeInspector(const NSWindow &window) {
  auto webView = findWebView(window.contentView());
  if (!webView)
    return "no web view";
  if (!webView->respondsToSelector("isInspectable"))
    return "web view without an inspector setting";
  return format("web view inspectable %s", webView->isInspectable() ? "yes" : "no");
}

std::string describeTrafficLights(const NSWindow &window) {
  auto close = window.standardWindowButton(NSWindowCloseButton);
  auto minimise = window.standardWindowButton(NSWindowMiniaturizeButton);
  auto zoom = window.standardWindowButton(NSWindowZoomButton);
  if (!close || !minimise || !zoom || !close->superview() || !close->superview()->superview())
    return "no title-bar buttons";
  NSRect container = close->superview()->superview()->frame();
  // Where the caller put the row: the close button's left edge from the
  // window's left, the row's centre below the window's top.
  NSRect frame = close->frame();
  NSPoint centre = close->superview()->convertPointToView(
      {frame.origin.x, frame.origin.y + frame.size.height / 2}, nullptr);
  double belowTop = window.frame().size.height - centre.y;
  return format("row at x %g, centre %g below the top; buttons at x %g, %g, %g, y %g; title-bar "
                "container %g tall at y %g",
                centre.x, belowTop, close->frame().origin.x, minimise->frame().origin.x,
                zoom->frame().origin.x, close->frame().origin.y, container.size.height,
                container.origin.y);
}

std::string describeBackdropRegions(const NSWindow &window) {
  auto regions = backdropRegionsOf(window.contentView());
  std::string text = describeSeeThrough(window);
  if (regions.empty())
    return text + "backdrop shown everywhere it is";
  text +=
      format("backdrop shown within %zu region(s) from the content's top left:", regions.size());
  for (auto &region : regions) {
    text += ' ';
    text += describeRect(region);
  }
  return text;
}

std::string describeDragRegion(const NSWindow &window) {
  auto content = window.contentView();
  auto strip = findTaggedSubview(content, "VantorNativeDragView");
  if (!strip)
    return "no drag strip";
  bool front = content->subviews().back() == strip;
  // Appended piece by piece: GCC 12 takes a string added to a literal for an
  // overlapping copy.
  std::string text = "drag strip ";
  text += describeRect(strip->frame());
  if (front)
    text += " in front";
  auto holes = dragExclusionsOf(*strip);
  if (holes.empty())
    return text + ", no holes";
  text += format(", %zu hole(s) from the content's top left:", holes.size());
  for (auto &hole : holes) {
    text += ' ';
    text += describeRect(hole);
  }
  return text;
}
