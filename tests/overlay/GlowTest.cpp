#include "GlowTest.h"

#include "appkit/NSView.h"
#include "quartzcore/CACurrentMediaTime.h"
#include "quartzcore/CALayer.h"
#include "quartzcore/CAMetalLayer.h"
#include "testing/EventTesting.h"
#include "testing/MetalTesting.h"

#include <cstring>

std::shared_ptr<NSWindow> GlowTest::makeParent(NSRect frame) {
  auto window = makeWindow(frame);
  window->setFrame(frame, true);
  window->makeKeyAndOrderFront(nullptr);
  return window;
}

bool GlowTest::callGlow(void *window, bool enabled, const GlowArgs &a) {
  // What the call autoreleases goes when it returns, as at the end of the
  // event that would have made it.
  platform::AutoreleaseScope pool;
  const double *c = a.colors;
  return frameglass().setWindowGlow(window, enabled, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7],
                                    c[8], c[9], c[10], c[11], c[12], c[13], c[14], c[15], a.padding,
                                    a.scale, a.radius, a.intensity, a.activity, a.speed, a.animated,
                                    a.fadeIn, a.fadeOut);
}

bool GlowTest::glowOn(NSWindow &window, const GlowArgs &args) {
  return callGlow(window.handle(), true, args);
}

bool GlowTest::glowOff(NSWindow &window, double fadeOut) {
  GlowArgs args;
  args.fadeOut = fadeOut;
  return callGlow(window.handle(), false, args);
}

std::shared_ptr<NSWindow> GlowTest::overlayOf(const NSWindow &parent) {
  Class glowView = NSClassFromString("QuorGlowView");
  for (auto &child : parent.childWindows())
    if (child->contentView() && child->contentView()->isKindOfClass(glowView))
      return child;
  return nullptr;
}

std::shared_ptr<NSView> GlowTest::glowViewOf(const NSWindow &parent) {
  auto overlay = overlayOf(parent);
  return overlay ? overlay->contentView() : nullptr;
}

std::shared_ptr<CAMetalLayer> GlowTest::metalLayerOf(const NSWindow &parent) {
  auto view = glowViewOf(parent);
  if (!view || !view->layer())
    return nullptr;
  for (auto &sublayer : view->layer()->sublayers())
    if (auto metal = objc_cast<CAMetalLayer>(sublayer))
      return metal;
  return nullptr;
}

std::array<float, 12> GlowTest::lastUniforms() {
  std::array<float, 12> uniforms{};
  auto buffers = platform::testing::committedCommandBuffers();
  if (buffers.empty())
    return uniforms;
  for (auto &command : buffers.back())
    if (command.kind == platform::testing::RecordedCommand::Kind::setFragmentBytes &&
        command.index == 0 && command.bytes.size() >= 48)
      std::memcpy(uniforms.data(), command.bytes.data(), 48);
  return uniforms;
}

void userDrag(NSWindow &window, NSPoint from, NSPoint by) {
  constexpr int kSteps = 20;
  double t = CACurrentMediaTime();
  platform::testing::postMouseEvent(NSEventTypeLeftMouseDown, window, from, t);
  for (int i = 1; i <= kSteps; ++i)
    platform::testing::postMouseEvent(NSEventTypeLeftMouseDragged, window,
                                      {from.x + by.x * i / kSteps, from.y + by.y * i / kSteps},
                                      t + i * kRefresh);
  platform::testing::postMouseEvent(NSEventTypeLeftMouseUp, window, {from.x + by.x, from.y + by.y},
                                    t + (kSteps + 1) * kRefresh);
  platform::testing::deliverPostedEvents();
}
