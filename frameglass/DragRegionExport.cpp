#include "frameglass.h"

#include "VantorNativeDragView.h"
#include "VibrancyView.h"
#include "WindowExport.h"

#include <array>
#include <cmath>
#include <span>

namespace {
constexpr char kNativeDragViewIdentifier[] = "VantorNativeDragView";

// Both the class and the identifier must match; only direct subviews count.
NS::View *findNativeDragView(NS::View *view) {
  NS::Array *subviews = view->subviews();
  for (NSUInteger i = 0, n = subviews->count(); i < n; ++i)
    if (NS::View *subview = subviewAt(subviews, i);
        subview->isKindOfClass(VantorNativeDragViewClass()) &&
        hasIdentifier(subview, kNativeDragViewIdentifier))
      return subview;
  return nullptr;
}
} // namespace

bool setNativeWindowDragRegion(void *window, double leftInset, double height) {
  return windowExport(window, [leftInset, height](NS::Window *w) {
    NS::View *content = w->contentView();
    if (!content)
      return false;
    // Written as "greater than 0" so that a NaN inset counts as 0 and a NaN
    // height or width fails.
    CGFloat inset = leftInset > 0 ? leftInset : 0;
    CGRect bounds = content->bounds();
    CGFloat width = bounds.size.width - inset;
    // A strip of infinite height is no frame the platform takes.
    if (!(height > 0) || !(width > 0) || !std::isfinite(height))
      return false;
    CGFloat y = 0;
    if (!content->isFlipped() && bounds.size.height - height > 0)
      y = bounds.size.height - height;

    NS::View *dragView = findNativeDragView(content);
    objc::Owned<NS::View> created;
    if (!dragView) {
      created = NS::makeView<NS::View>(VantorNativeDragViewClass(), CGRectZero);
      dragView = created.get();
      dragView->setIdentifier(NS::String::stringWithUTF8String(kNativeDragViewIdentifier));
    }
    dragView->setFrame({{inset, y}, {width, height}});
    // Hung from the top: in a view whose origin is at the bottom, the margin
    // below takes what the content view gains or loses.
    dragView->setAutoresizingMask(content->isFlipped() ? NSViewWidthSizable
                                                       : NSViewWidthSizable | NSViewMinYMargin);
    if (!dragView->superview())
      content->addSubview(dragView, NSWindowAbove, nullptr);
    return true;
  });
}

bool setNativeWindowDragExclusions(void *window, const double *rects, int32_t count) {
  // The handle first, as every export does: no rectangle is read for none.
  if (!window || count < 0 || count > kMostDragExclusions || (count > 0 && !rects))
    return false;
  std::array<CGRect, kMostDragExclusions> holes;
  for (int32_t i = 0; i < count; ++i) {
    const double *hole = rects + 4 * i;
    for (int k = 0; k < 4; ++k)
      if (!std::isfinite(hole[k]))
        return false;
    holes[i] = {{hole[0], hole[1]}, {hole[2], hole[3]}};
  }
  return windowExport(window, [&](NS::Window *w) {
    NS::View *content = w->contentView();
    NS::View *dragView = content ? findNativeDragView(content) : nullptr;
    if (!dragView)
      return false;
    setDragExclusions(dragView, std::span(holes.data(), static_cast<std::size_t>(count)));
    return true;
  });
}
