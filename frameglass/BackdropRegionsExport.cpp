#include "frameglass.h"

#include "ContentView.h"
#include "ExportFailure.h"
#include "RectangleArguments.h"
#include "VibrancyMemory.h"
#include "VibrancyView.h"
#include "WindowBackdrop.h"
#include "WindowExport.h"
#include "frameworks/QuartzCore.h"

#include <algorithm>
#include <vector>

namespace {

// The backdrop carries its regions under this selector, the same for every
// copy of the library in the process.
const void *regionsKey() { return sel_registerName("VantorBackdropRegions"); }

// Far beyond any screen, so that the mask's geometry stays finite.
constexpr CGFloat kFarthest = 1e15;

struct Regions {
  // From the backdrop's top-left corner, y growing downwards; a width or
  // height of 0 reaches the far edge.
  std::vector<CGRect> rects;
  objc::Weak<NS::View> backdrop;
  objc::Owned<NS::Object> resized;
  ~Regions() {
    if (resized)
      NS::NotificationCenter::defaultCenter()->removeObserver(resized);
  }
};

Class regionsClass() {
  static const Class cls = NS::stateOwningClass<Regions>("VantorBackdropRegions");
  return cls;
}

CGFloat near(CGFloat value) { return std::clamp(value, -kFarthest, kFarthest); }

// A new mask for the backdrop's layer, one opaque sublayer for each region,
// laid out in the backdrop's present bounds.
void layOut(const Regions &regions) {
  NS::View *backdrop = regions.backdrop.load();
  if (!backdrop)
    return;
  CGRect bounds = backdrop->bounds();
  CA::Layer *mask = CA::Layer::layer();
  mask->setFrame(bounds);
  NS::Object *opaque = NS::Color::colorWithSRGBRed(0, 0, 0, 1)->CGColor();
  for (CGRect rect : regions.rects) {
    CGFloat x = near(rect.origin.x), y = near(rect.origin.y);
    CGFloat width =
        rect.size.width == 0 ? std::max<CGFloat>(bounds.size.width - x, 0) : near(rect.size.width);
    CGFloat height = rect.size.height == 0 ? std::max<CGFloat>(bounds.size.height - y, 0)
                                           : near(rect.size.height);
    if (!backdrop->isFlipped())
      y = bounds.size.height - y - height;
    CA::Layer *part = CA::Layer::layer();
    part->setFrame({{x, y}, {width, height}});
    part->setBackgroundColor(opaque);
    mask->addSublayer(part);
  }
  backdrop->layer()->setMask(mask);
}

// The window's backdrop of either kind, with the reason set when it has none.
NS::View *windowBackdrop(NS::Window *window) {
  NS::View *content = contentViewOf(window);
  if (!content)
    return nullptr;
  if (NS::View *glass = findGlassView(content))
    return glass;
  if (NS::View *vibrancy = findVibrancyView(content))
    return vibrancy;
  failBecause("the window has neither a backdrop of enableWindowVibrancy nor glass");
  return nullptr;
}

void showEverywhere(NS::Window *window, NS::View *backdrop) {
  if (!objc_getAssociatedObject(backdrop->object(), regionsKey()))
    return;
  objc_setAssociatedObject(backdrop->object(), regionsKey(), nullptr,
                           OBJC_ASSOCIATION_RETAIN_NONATOMIC);
  backdrop->layer()->setMask(nullptr);
  window->setBackgroundColor(NS::Color::clearColor());
}

void showWithin(NS::Window *window, NS::View *backdrop, std::span<const CGRect> rects) {
  auto *fields = new Regions;
  auto object = NS::makeStateOwner(regionsClass(), fields);
  fields->rects.assign(rects.begin(), rects.end());
  fields->backdrop = objc::Weak<NS::View>(backdrop);
  objc::Weak<NS::Object> weakRegions(object.get());
  auto resized = objc::makeBlock<void(NS::Notification *)>([weakRegions](NS::Notification *) {
    runCallback([&] {
      if (NS::Object *kept = weakRegions.load())
        layOut(*NS::stateOf<Regions>(kept->object()));
    });
  });
  backdrop->setPostsFrameChangedNotifications(true);
  fields->resized =
      objc::Owned<NS::Object>::retain(NS::NotificationCenter::defaultCenter()->addObserverForName(
          NSViewFrameDidChangeNotification, backdrop, nullptr, resized));
  backdrop->setWantsLayer(true);
  layOut(*fields);
  // Replaces the regions kept before, observer and all.
  objc_setAssociatedObject(backdrop->object(), regionsKey(), object->object(),
                           OBJC_ASSOCIATION_RETAIN_NONATOMIC);
  // Outside the regions the window is as opaque as its own background.
  window->setBackgroundColor(rememberedBackgroundColor(window));
}

} // namespace

bool showsBackdropInRegions(NS::View *content) {
  for (NS::View *backdrop :
       {findGlassView(content), static_cast<NS::View *>(findVibrancyView(content))})
    if (backdrop && objc_getAssociatedObject(backdrop->object(), regionsKey()))
      return true;
  return false;
}

bool setWindowBackdropRegions(void *window, const double *rects, int32_t count) {
  ExportCall call;
  // The handle first, as every export does: no rectangle is read for none.
  if (!mayBeObject(window))
    return false;
  std::array<CGRect, kMostRectangles> regions;
  if (!readRectangles(rects, count, regions))
    return false;
  return windowExport(window, [&](NS::Window *w) {
    NS::View *backdrop = windowBackdrop(w);
    if (!backdrop)
      return false;
    if (count == 0)
      showEverywhere(w, backdrop);
    else
      showWithin(w, backdrop, std::span(regions.data(), static_cast<std::size_t>(count)));
    return true;
  });
}
