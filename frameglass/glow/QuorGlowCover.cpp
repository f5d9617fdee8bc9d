#include "glow/QuorGlowCover.h"

#include "frameworks/QuartzCore.h"

#include <algorithm>

namespace {

// The largest corner a titled window takes on each release (on macOS 26, a
// window with a toolbar's), so the cover never reaches into a corner that
// shows.
constexpr double kTitledWindowCornerRadius26 = 26;
constexpr double kTitledWindowCornerRadius15 = 10;

// The corner the window server rounds the window's frame with: a titled
// window's out of full screen, at its release's radius; others are square.
double windowCornerRadius(NS::Window *window) {
  NSWindowStyleMask style = window->styleMask();
  if (!(style & NSWindowStyleMaskTitled) || (style & NSWindowStyleMaskFullScreen))
    return 0;
  return NS::ProcessInfo::processInfo()->operatingSystemVersion().majorVersion >= 26
             ? kTitledWindowCornerRadius26
             : kTitledWindowCornerRadius15;
}

// Backdrops that show what lies behind the window, the glass one by name,
// as older systems do not have it.
bool showsWhatLiesBehind(NS::View *view) {
  if (view->isKindOfClass(NS::VisualEffectView::cls()))
    return true;
  Class glass = objc_lookUpClass("NSGlassEffectView");
  return glass && view->isKindOfClass(glass);
}

bool containsBackdrop(NS::View *view) {
  if (showsWhatLiesBehind(view))
    return true;
  NS::Array *subviews = view->subviews();
  for (NSUInteger i = 0, n = subviews->count(); i < n; ++i)
    if (containsBackdrop(objc::as<NS::View>(subviews->objectAtIndex(i))))
      return true;
  return false;
}

} // namespace

CGRect QuorGlowParentCover(NS::Window *overlay) {
  NS::Window *parent = overlay ? overlay->parentWindow() : nullptr;
  if (!parent || !parent->isOpaque() || !(parent->alphaValue() >= 1))
    return CGRectZero;
  NS::View *content = parent->contentView();
  double corner = windowCornerRadius(parent);
  if (content) {
    if (containsBackdrop(content))
      return CGRectZero;
    if (CA::Layer *layer = content->layer())
      corner = std::max(corner, layer->cornerRadius());
  }
  CGRect frame = parent->frame();
  CGPoint own = overlay->frame().origin;
  CGRect inOverlay = {{frame.origin.x - own.x, frame.origin.y - own.y}, frame.size};
  CGRect cover = CGRectInset(inOverlay, corner, corner);
  // An inset past the frame's middle leaves nothing covered; so does NaN.
  return cover.size.width > 0 && cover.size.height > 0 ? cover : CGRectZero;
}
