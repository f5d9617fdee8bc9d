#include "frameglass.h"

#include "ContentView.h"
#include "FiniteArguments.h"
#include "RectangleArguments.h"
#include "VantorNativeDragView.h"
#include "VibrancyView.h"
#include "WindowExport.h"

#include <algorithm>
#include <array>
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
// A strip another copy of the library, of another version, put there: its
// class is not this copy's but one a copy made, and it goes before this
// copy's is made.
bool isOtherCopiesStrip(NS::View *view) {
  auto *cls = reinterpret_cast<id>(object_getClass(view->object()));
  return !view->isKindOfClass(VantorNativeDragViewClass()) &&
         hasIdentifier(view, kNativeDragViewIdentifier) &&
         objc::msg<bool, "respondsToSelector:">(cls, sel_registerName("ownClassesVersion"));
}

void removeOtherCopiesStrip(NS::View *view) {
  NS::Array *subviews = view->subviews();
  for (NSUInteger i = 0, n = subviews->count(); i < n; ++i)
    if (NS::View *subview = subviewAt(subviews, i); isOtherCopiesStrip(subview)) {
      subview->removeFromSuperview();
      return;
    }
}
// The window's strip; nil, with the reason, where it has none.
NS::View *dragStripOf(NS::Window *w) {
  NS::View *content = contentViewOf(w);
  if (!content)
    return nullptr;
  NS::View *dragView = findNativeDragView(content);
  if (!dragView)
    failBecause("no drag strip in this window (setNativeWindowDragRegion makes it)");
  return dragView;
}
} // namespace

bool setNativeWindowDragRegion(void *window, double leftInset, double height) {
  return windowExport(window, [leftInset, height](NS::Window *w) {
    if (!areFinite({{"leftInset", leftInset}, {"height", height}}))
      return false;
    NS::View *content = contentViewOf(w);
    if (!content)
      return false;
    CGFloat inset = leftInset > 0 ? leftInset : 0;
    CGRect bounds = content->bounds();
    CGFloat width = bounds.size.width - inset;
    if (!(height > 0)) {
      failBecause("height %g gives the strip no area", height);
      return false;
    }
    if (!(width > 0)) {
      failBecause("leftInset %g leaves the strip no width in a content view %g points wide", inset,
                  bounds.size.width);
      return false;
    }
    CGFloat y = 0;
    if (!content->isFlipped() && bounds.size.height - height > 0)
      y = bounds.size.height - height;

    NS::View *dragView = findNativeDragView(content);
    objc::Owned<NS::View> created;
    if (!dragView) {
      removeOtherCopiesStrip(content);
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

bool getNativeWindowDragRegion(void *window, double *leftInset, double *height, double *rects,
                               int32_t capacity, int32_t *count) {
  ExportCall call;
  if (capacity < 0 || (capacity > 0 && !rects)) {
    failBecause(capacity < 0 ? "capacity %d is below 0" : "rects is null with a capacity of %d",
                capacity);
    return false;
  }
  return windowExport(window, [&](NS::Window *w) {
    NS::View *dragView = dragStripOf(w);
    if (!dragView)
      return false;
    CGRect frame = dragView->frame();
    if (leftInset)
      *leftInset = frame.origin.x;
    if (height)
      *height = frame.size.height;
    std::span<const double> holes = dragExclusionNumbers(dragView);
    std::size_t written = std::min(holes.size(), 4 * static_cast<std::size_t>(capacity));
    std::copy_n(holes.begin(), written, rects);
    if (count)
      *count = static_cast<int32_t>(holes.size() / 4);
    return true;
  });
}

bool setNativeWindowDragExclusions(void *window, const double *rects, int32_t count) {
  ExportCall call;
  // The handle first, as every export does: no rectangle is read for none.
  if (!mayBeObject(window))
    return false;
  std::array<CGRect, kMostRectangles> holes;
  if (!readRectangles(rects, count, holes))
    return false;
  return windowExport(window, [&](NS::Window *w) {
    NS::View *dragView = dragStripOf(w);
    if (!dragView)
      return false;
    setDragExclusions(dragView, std::span(holes.data(), static_cast<std::size_t>(count)));
    return true;
  });
}
