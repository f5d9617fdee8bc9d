#include "frameglass.h"

#include "VantorNativeDragView.h"
#include "WindowExport.h"

namespace {
constexpr char kNativeDragViewIdentifier[] = "VantorNativeDragView";

// Both the class and the identifier must match; only direct subviews count.
std::shared_ptr<VantorNativeDragView> findNativeDragView(const NSView &view) {
  for (auto &subview : view.subviews())
    if (auto dragView = objc_cast<VantorNativeDragView>(subview);
        dragView && dragView->identifier() == kNativeDragViewIdentifier)
      return dragView;
  return nullptr;
}
} // namespace

bool setNativeWindowDragRegion(void *window, double leftInset, double height) {
  return windowExport(window, [leftInset, height](NSWindow &w) {
    auto content = w.contentView();
    if (!content)
      return false;
    // Written as "greater than 0" so that NaN counts as 0.
    CGFloat inset = leftInset > 0 ? leftInset : 0;
    CGFloat h = height > 0 ? height : 0;
    NSRect bounds = content->bounds();
    CGFloat width = bounds.size.width - inset > 0 ? bounds.size.width - inset : 0;
    if (!(h > 0) || !(width > 0))
      return false;
    CGFloat y = 0;
    if (!content->isFlipped() && bounds.size.height - h > 0)
      y = bounds.size.height - h;

    auto dragView = findNativeDragView(*content);
    if (!dragView) {
      dragView = alloc<VantorNativeDragView>();
      dragView->initWithFrame(NSZeroRect);
      dragView->setIdentifier(kNativeDragViewIdentifier);
    }
    dragView->setFrame({{inset, y}, {width, h}});
    dragView->setAutoresizingMask(NSViewWidthSizable);
    if (!dragView->superview())
      content->addSubview(dragView, NSWindowAbove, nullptr);
    return true;
  });
}
