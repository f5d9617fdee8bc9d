// Runs both libraries through every export as the host calls them, from a
// thread of its own while the main thread runs its loop, and through what
// the exports leave behind: the drag strip dragged, the inspector switched,
// the glow animated for a few frames and faded out, the window closed. Run
// with FRAMEGLASS_RUNTIME_LOG set, the runtime then writes every message the
// libraries sent. Exits with 1, naming the call, when one does not succeed:
// its messages would be missing from the log.

#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "objc/AutoreleasePool.h"

#include "appkit/NSEvent.h"
#include "quartzcore/CACurrentMediaTime.h"
#include "testing/EventTesting.h"
#include "webkit/WKWebView.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using namespace platform::testing;

constexpr double kFrame = 1.0 / 60;

int failures = 0;

void expect(bool succeeded, const char *call) {
  if (!succeeded) {
    std::fprintf(stderr, "every_export: %s did not do what it should\n", call);
    ++failures;
  }
}

bool glow(void *window, bool enabled, double intensity) {
  const double c[16] = {0.2, 0.85, 1, 1, 0.62, 0.35, 1, 1, 1, 0.3, 0.62, 1, 1, 0.72, 0.22, 1};
  return frameglass().setWindowGlow(window, enabled, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7],
                                    c[8], c[9], c[10], c[11], c[12], c[13], c[14], c[15], 16, 1, 12,
                                    intensity, 0.7, 1.2, true, 3 * kFrame, 3 * kFrame);
}

// Every export on a window, as the main job calls them.
void everyExportOn(NSWindow &window) {
  void *handle = window.handle();
  auto &fg = frameglass();
  auto &bb = buttonbridge();
  expect(callFromHostThread([&] { return fg.enableWindowVibrancy(handle); }),
         "enableWindowVibrancy");
  expect(
      callFromHostThread([&] { return fg.setWindowBackgroundColor(handle, 0.9, 0.5, 0.3, 0.4); }),
      "setWindowBackgroundColor");
  expect(callFromHostThread([&] { return fg.setWindowVibrancyMaterial(handle, 7, 0); }),
         "setWindowVibrancyMaterial");
  const double sidebar[] = {0, 0, 120, 0};
  expect(callFromHostThread([&] { return fg.setWindowBackdropRegions(handle, sidebar, 1); }),
         "setWindowBackdropRegions");
  expect(callFromHostThread([&] { return fg.disableWindowVibrancy(handle); }),
         "disableWindowVibrancy");
  expect(callFromHostThread(
             [&] { return fg.setWindowGlassEffect(handle, 1, 12, 0.2, 0.4, 0.9, 0.3); }) == 2,
         "setWindowGlassEffect");
  std::int32_t material = 0, state = 0, style = 0;
  expect(callFromHostThread(
             [&] { return fg.getWindowBackdrop(handle, &material, &state, &style); }) == 2,
         "getWindowBackdrop of glass");
  // Where the system has no glass, the backdrop stands in.
  setSystemVersion(15, 5);
  expect(callFromHostThread(
             [&] { return fg.setWindowGlassEffect(handle, 0, 12, 0.2, 0.4, 0.9, 0.3); }) == 1,
         "setWindowGlassEffect before glass");
  setSystemVersion(26, 0);
  expect(callFromHostThread([&] { return fg.disableWindowGlassEffect(handle); }),
         "disableWindowGlassEffect");
  expect(callFromHostThread([&] { return fg.enableWindowVibrancy(handle); }),
         "enableWindowVibrancy again");
  expect(callFromHostThread(
             [&] { return fg.getWindowBackdrop(handle, &material, &state, &style); }) == 1,
         "getWindowBackdrop of vibrancy");
  double row[4], buttons[12];
  expect(callFromHostThread([&] { return fg.getWindowTrafficLights(handle, row, buttons); }),
         "getWindowTrafficLights");
  expect(callFromHostThread([&] { return fg.setWindowAppearance(handle, 2); }),
         "setWindowAppearance dark");
  expect(callFromHostThread([&] { return fg.setWindowAppearance(handle, 0); }),
         "setWindowAppearance following the system");
  expect(callFromHostThread([&] { return fg.setWindowShadow(handle, false); }),
         "setWindowShadow off");
  expect(callFromHostThread([&] { return fg.setWindowShadow(handle, true); }),
         "setWindowShadow on");
  expect(callFromHostThread([&] { return fg.ensureWindowShadow(handle); }), "ensureWindowShadow");
  expect(callFromHostThread([&] { return fg.setWindowCornerRadius(handle, 12); }),
         "setWindowCornerRadius");
  expect(callFromHostThread([&] { return fg.setWindowContentMinSize(handle, 120, 90); }),
         "setWindowContentMinSize");
  expect(callFromHostThread([&] { return fg.performWindowZoom(handle); }), "performWindowZoom");
  advanceTime(0.5);
  expect(callFromHostThread([&] { return fg.performWindowZoom(handle); }),
         "performWindowZoom back");
  advanceTime(0.5);
  expect(callFromHostThread([&] { return fg.setWindowTrafficLightsPosition(handle, 14, 12); }),
         "setWindowTrafficLightsPosition");
  expect(callFromHostThread([&] { return fg.setWebViewInspectable(handle, true); }),
         "setWebViewInspectable");
  expect(callFromHostThread([&] { return fg.setWebViewInspectable(handle, false); }),
         "setWebViewInspectable off");
  expect(callFromHostThread([&] { return fg.setNativeWindowDragRegion(handle, 40, 24); }),
         "setNativeWindowDragRegion");
  const double hole[] = {60, 0, 40, 24};
  expect(callFromHostThread([&] { return fg.setNativeWindowDragExclusions(handle, hole, 1); }),
         "setNativeWindowDragExclusions");
  double read[4];
  std::int32_t holes = 0;
  expect(callFromHostThread([&] {
           return fg.getNativeWindowDragRegion(handle, nullptr, nullptr, read, 1, &holes);
         }) &&
             holes == 1,
         "getNativeWindowDragRegion");
  expect(std::string(fg.frameglassVersion()) == bb.buttonbridgeVersion(), "the versions agree");

  auto windowId = static_cast<std::int32_t>(window.windowNumber());
  expect(callFromHostThread([&] { return bb.traffic_lights_main_window_id(); }) == windowId,
         "traffic_lights_main_window_id");
  expect(callFromHostThread(
             [&] { return bb.traffic_lights_apply_button(windowId, 2, 0.5, 4, -2, 1.3); }) == 0,
         "traffic_lights_apply_button");
  expect(callFromHostThread([&] { return bb.traffic_lights_set_button_enabled(windowId, 1, 0); }) ==
             0,
         "traffic_lights_set_button_enabled");
  expect(callFromHostThread([&] { return bb.traffic_lights_set_button_hidden(windowId, 0, 1); }) ==
             0,
         "traffic_lights_set_button_hidden");
  expect(callFromHostThread([&] { return bb.traffic_lights_set_button_hidden(windowId, 0, 0); }) ==
             0,
         "traffic_lights_set_button_hidden shown again");
}

// The strip takes a mouse-down and drags the window.
void dragTheStrip(NSWindow &window) {
  NSPoint origin = window.frame().origin;
  NSRect content = window.contentView()->frame();
  NSPoint press = NSMakePoint(content.size.width - 20, content.size.height - 8);
  double t = CACurrentMediaTime();
  postMouseEvent(NSEventTypeLeftMouseDown, window, press, t + 0.1);
  postMouseEvent(NSEventTypeLeftMouseDragged, window, NSMakePoint(press.x + 10, press.y - 5),
                 t + 0.2);
  postMouseEvent(NSEventTypeLeftMouseUp, window, NSMakePoint(press.x + 10, press.y - 5), t + 0.3);
  deliverPostedEvents();
  expect(window.frame().origin.x == origin.x + 10, "a drag on the strip");
}

// On, a few frames, changed while on, off with its fade.
void animateTheGlow(NSWindow &window) {
  expect(callFromHostThread([&] { return glow(window.handle(), true, 1); }), "setWindowGlow on");
  advanceTime(6 * kFrame);
  expect(callFromHostThread([&] { return glow(window.handle(), true, 1.4); }),
         "setWindowGlow changed");
  advanceTime(3 * kFrame);
  expect(callFromHostThread([&] { return glow(window.handle(), false, 1); }), "setWindowGlow off");
  advanceTime(6 * kFrame);
}

// Handles that are no window: each export's checks.
void everyExportRefuses(void *notAWindow) {
  auto &fg = frameglass();
  for (void *handle : {static_cast<void *>(nullptr), notAWindow}) {
    expect(!callFromHostThread([&] { return fg.ensureWindowShadow(handle); }),
           "ensureWindowShadow refused");
    expect(!callFromHostThread([&] { return fg.setWindowCornerRadius(handle, 4); }),
           "setWindowCornerRadius refused");
    expect(!callFromHostThread([&] { return fg.setWindowContentMinSize(handle, 1, 1); }),
           "setWindowContentMinSize refused");
    expect(!callFromHostThread([&] { return fg.performWindowZoom(handle); }),
           "performWindowZoom refused");
    expect(!callFromHostThread([&] { return fg.enableWindowVibrancy(handle); }),
           "enableWindowVibrancy refused");
    expect(!callFromHostThread([&] { return fg.setWindowBackgroundColor(handle, 0, 0, 0, 1); }),
           "setWindowBackgroundColor refused");
    expect(!callFromHostThread([&] { return fg.setWindowVibrancyMaterial(handle, 7, 0); }),
           "setWindowVibrancyMaterial refused");
    expect(!callFromHostThread([&] { return fg.disableWindowVibrancy(handle); }),
           "disableWindowVibrancy refused");
    expect(!callFromHostThread([&] { return fg.setWindowAppearance(handle, 1); }),
           "setWindowAppearance refused");
    expect(!callFromHostThread([&] { return fg.setWebViewInspectable(handle, true); }),
           "setWebViewInspectable refused");
    expect(!callFromHostThread([&] { return fg.setWindowTrafficLightsPosition(handle, 1, 1); }),
           "setWindowTrafficLightsPosition refused");
    expect(!callFromHostThread([&] { return fg.setNativeWindowDragRegion(handle, 0, 10); }),
           "setNativeWindowDragRegion refused");
    expect(!callFromHostThread([&] { return glow(handle, true, 1); }), "setWindowGlow refused");
    expect(callFromHostThread([&] { return fg.setWindowGlassEffect(handle, 0, 0, 0, 0, 0, 0); }) ==
               0,
           "setWindowGlassEffect refused");
    expect(!callFromHostThread([&] { return fg.disableWindowGlassEffect(handle); }),
           "disableWindowGlassEffect refused");
  }
  auto &bb = buttonbridge();
  expect(callFromHostThread([&] { return bb.traffic_lights_apply_button(-5, 0, 1, 0, 0, 1); }) == 1,
         "traffic_lights_apply_button without a window");
  expect(callFromHostThread([&] { return bb.traffic_lights_set_button_enabled(-5, 0, 1); }) == 1,
         "traffic_lights_set_button_enabled without a window");
  expect(callFromHostThread([&] { return bb.traffic_lights_set_button_hidden(-5, 0, 1); }) == 1,
         "traffic_lights_set_button_hidden without a window");
}

} // namespace

int main() {
  reset();
  useManualTime();
  NSApplication::sharedApplication();
  {
    // The main thread's work runs in a pool, as in an application.
    platform::AutoreleaseScope pool;
    auto window = alloc<NSWindow>()->initWithContentRect(
        NSMakeRect(300, 300, 160, 120), kStandardStyle, NSBackingStoreBuffered, false);
    auto page = alloc<WKWebView>()->initWithFrame(window->contentView()->bounds());
    page->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    window->contentView()->addSubview(page);
    window->makeKeyAndOrderFront(nullptr);

    everyExportOn(*window);
    dragTheStrip(*window);
    animateTheGlow(*window);
    // A view stands for its window; one in no window stands for none.
    auto loose = alloc<NSView>()->initWithFrame(NSMakeRect(0, 0, 10, 10));
    everyExportRefuses(loose->handle());
    // An export on the main thread does its work at once.
    expect(frameglass().setWindowCornerRadius(window->handle(), 10), "on the main thread");

    expect(callFromHostThread([&] { return glow(window->handle(), true, 1); }),
           "setWindowGlow again");
    advanceTime(3 * kFrame);
    window->close();
    runUntilIdle();
  }
  reset();
  return failures ? 1 : 0;
}
