// Draws one glow frame with an installed libframeglass, to show that the
// installed tree works on its own: run with the library's path, and the
// folders whose files must not be used (the source and build trees).
#include "appkit/NSApplication.h"
#include "appkit/NSWindow.h"
#include "frameglass.h"
#include "objc/AutoreleasePool.h"
#include "quartzcore/CAMetalLayer.h"
#include "testing/MetalTesting.h"
#include "testing/PlatformTesting.h"

#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Every file the process has mapped, the libraries among them.
bool mapsOnlyFilesOutside(const std::string &folder) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    auto path = line.find('/');
    if (path != std::string::npos && line.compare(path, folder.size() + 1, folder + "/") == 0) {
      std::printf("uses %s\n", line.substr(path).c_str());
      return false;
    }
  }
  return true;
}

std::shared_ptr<CAMetalLayer> glowLayer(const NSWindow &window) {
  for (auto &child : window.childWindows())
    if (auto view = child->contentView(); view && view->layer())
      for (auto &sublayer : view->layer()->sublayers())
        if (auto metal = objc_cast<CAMetalLayer>(sublayer))
          return metal;
  return nullptr;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s LIBFRAMEGLASS [FOLDER-NOT-TO-USE...]\n", argv[0]);
    return 2;
  }
  void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::printf("cannot load %s: %s\n", argv[1], dlerror());
    return 1;
  }
  auto setGlow = reinterpret_cast<decltype(&setWindowGlow)>(dlsym(library, "setWindowGlow"));
  if (!setGlow) {
    std::printf("no setWindowGlow in %s\n", argv[1]);
    return 1;
  }
  // As in an application, the main thread's work runs in a pool.
  platform::AutoreleaseScope pool;
  platform::testing::useManualTime();
  NSApplication::sharedApplication();
  auto window = alloc<NSWindow>()->initWithContentRect(
      NSMakeRect(200, 200, 320, 200), NSWindowStyleMaskTitled, NSBackingStoreBuffered, false);
  window->makeKeyAndOrderFront(nullptr);
  // On the main thread the export does its work at once.
  bool done = setGlow(window->handle(), true, 0.2, 0.85, 1, 1, 0.62, 0.35, 1, 1, 1, 0.3, 0.62, 1, 1,
                      0.72, 0.22, 1, 24, 1, 12, 1.2, 0.7, 1.2, true, 0.3, 0.3);
  platform::testing::advanceTime(0.1);
  auto layer = glowLayer(*window);
  auto frame =
      layer ? platform::testing::lastPresentedPixels(*layer) : platform::testing::PresentedPixels{};
  int lit = 0;
  for (std::size_t i = 3; i < frame.bgra.size(); i += 4)
    lit += frame.bgra[i] > 0;
  std::printf("setWindowGlow %s, frames %d, lit pixels %d\n", done ? "true" : "false",
              frame.presentCount, lit);
  for (auto &error : platform::testing::libraryBuildErrors())
    std::printf("shader: %s\n", error.c_str());
  bool apart = true;
  for (int i = 2; i < argc; ++i)
    apart = mapsOnlyFilesOutside(argv[i]) && apart;
  return done && frame.presentCount > 0 && lit > 0 && apart ? 0 : 1;
}
