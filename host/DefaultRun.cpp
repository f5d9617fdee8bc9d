#include "DefaultRun.h"

#include "AppearanceSteps.h"
#include "ButtonSteps.h"
#include "FrameglassApi.h"
#include "GlowSteps.h"
#include "StepReport.h"
#include "WindowReport.h"
#include "appkit/NSApplication.h"
#include "appkit/NSWindow.h"
#include "dispatch/dispatch.h"
#include "webkit/WKWebView.h"

#include <cstdio>
#include <string>
#include <thread>

namespace {

std::shared_ptr<NSWindow> makeWindow() {
  auto window = alloc<NSWindow>()->initWithContentRect(
      NSMakeRect(200, 200, 800, 600),
      NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable |
          NSWindowStyleMaskResizable,
      NSBackingStoreBuffered, false);
  auto content = window->contentView();
  auto webView = alloc<WKWebView>()->initWithFrame(content->bounds());
  webView->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  content->addSubview(webView);
  window->makeKeyAndOrderFront(nullptr);
  return window;
}

void applyWindowShape(const FrameglassApi &api, NSWindow &window) {
  void *handle = window.handle();
  // The call runs before its effect is read back.
  auto step = [&](const std::string &call, bool result, std::string (*describe)(const NSWindow &)) {
    reportStep(call, result, window, describe);
  };
  step("ensureWindowShadow(window)", api.ensureWindowShadow(handle), describeShadow);
  step("setWindowCornerRadius(window, 12)", api.setWindowCornerRadius(handle, 12), describeCorners);
  step("setWindowContentMinSize(window, 480, 320)", api.setWindowContentMinSize(handle, 480, 320),
       describeMinimumSize);
  step("performWindowZoom(window)", api.performWindowZoom(handle), describeFrame);
  step("performWindowZoom(window)", api.performWindowZoom(handle), describeFrame);
  report("ensureWindowShadow(nullptr)", api.ensureWindowShadow(nullptr), "nothing to change");
}

} // namespace

int runDefault() {
  NSApplication::sharedApplication();
  auto window = makeWindow();
  std::printf("window %lld: %s\n", static_cast<long long>(window->windowNumber()),
              describeFrame(*window).c_str());

  SharedLibrary frameglass(libraryPathNextToExecutable("libframeglass.so"));
  FrameglassApi api(frameglass);
  SharedLibrary buttonbridge(libraryPathNextToExecutable("libbuttonbridge.so"));
  ButtonbridgeApi buttons(buttonbridge);

  int status = 0;
  std::thread hostThread([&] {
    try {
      applyWindowShape(api, *window);
      applyWindowAppearance(api, *window);
      applyButtonSteps(buttons, *window);
      showGlow(api, *window);
    } catch (const std::exception &error) {
      std::fprintf(stderr, "host: %s\n", error.what());
      status = 1;
    }
    dispatch_async(dispatch_get_main_queue(), [] { NSApp->stop(nullptr); });
  });
  NSApp->run();
  hostThread.join();
  return status;
}
