#include "ScenePlayer.h"

#include "ButtonReport.h"
#include "CallDescriptions.h"
#include "SceneLog.h"
#include "SharedLibrary.h"
#include "WebPAnimation.h"
#include "WholeFile.h"
#include "appkit/NSApplication.h"
#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"
#include "foundation/NSRunLoop.h"
#include "testing/PlatformTesting.h"
#include "webkit/WKWebView.h"
#include "windowserver/WindowServer.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The exports the scene calls, bound by name from their libraries.
class BoundExports {
public:
  explicit BoundExports(const Scene &scene) {
    for (auto &step : scene.timeline) {
      auto *call = std::get_if<SceneCall>(&step.action);
      if (!call || addresses_.contains(call->target->name))
        continue;
      try {
        auto &library = load(call->target->library);
        addresses_[call->target->name] = library.bind<void>(call->target->name.c_str());
      } catch (const std::runtime_error &error) {
        throw SceneError(step.place + ".call: " + error.what());
      }
    }
  }

  void *address(const SceneExport &target) const { return addresses_.at(target.name); }

private:
  const SharedLibrary &load(SceneLibrary which) {
    auto &slot = libraries_[which];
    if (!slot)
      slot = std::make_unique<SharedLibrary>(libraryPathNextToExecutable(libraryFileName(which)));
    return *slot;
  }

  std::map<SceneLibrary, std::unique_ptr<SharedLibrary>> libraries_;
  std::map<std::string, void *> addresses_;
};

class Player {
public:
  Player(const Scene &scene, const BoundExports &exports, fs::path outFolder, SceneLog &log)
      : scene_(scene), exports_(exports), outFolder_(std::move(outFolder)), log_(log) {}

  void play() {
    NSApplication::sharedApplication();
    for (auto &window : scene_.windows) {
      auto made = alloc<NSWindow>()->initWithContentRect(
          window.contentRect,
          NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable |
              NSWindowStyleMaskResizable,
          NSBackingStoreBuffered, false);
      if (window.webView) {
        auto page = alloc<WKWebView>()->initWithFrame(*window.webView);
        page->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
        made->contentView()->addSubview(page);
      }
      made->makeKeyAndOrderFront(nullptr);
      log_.line("windows." + window.name + " " + describeMainWindow(*made));
      windows_.push_back(made);
    }
    for (auto &step : scene_.timeline)
      std::visit([&](auto &action) { run(step, action); }, step.action);
  }

private:
  void run(const SceneStep &step, const SceneCall &call) {
    std::vector<ArgumentValue> values;
    std::ostringstream described;
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
      auto &[name, type] = call.target->parameters[i];
      ArgumentValue value = call.arguments[i].value;
      described << (i ? ", " : "") << name << ": ";
      if (auto index = call.arguments[i].window) {
        auto &window = windows_[*index];
        value.window = window->handle();
        value.integer = static_cast<std::int32_t>(window->windowNumber());
        described << scene_.windows[*index].name;
      } else if (type == ParameterType::Number) {
        described << value.number;
      } else if (type == ParameterType::Boolean) {
        described << (value.boolean ? "true" : "false");
      } else {
        described << value.integer;
      }
      values.push_back(value);
    }
    std::int64_t result = callFromHostThread(exports_.address(*call.target), *call.target, values);
    settle();
    bool boolean = call.target->library == SceneLibrary::Frameglass;
    auto *window = windowOfCall(call, result);
    log_.line(step.place + " " + call.target->name + "(" + described.str() + ") -> " +
              (boolean ? (result ? "true" : "false") : std::to_string(result)) + "  " +
              (window ? describeCall(*call.target, *window, values)
                      : "no window of the scene has that number"));
  }

  // The window the call works on: its window argument, or for the export
  // that finds the main window, the one it found.
  const NSWindow *windowOfCall(const SceneCall &call, std::int64_t result) const {
    std::int64_t number = result;
    if (!call.arguments.empty()) {
      if (auto index = call.arguments[0].window)
        return windows_[*index].get();
      number = call.arguments[0].value.integer;
    }
    // Window numbers travel as their low 32 bits.
    for (auto &window : windows_)
      if (static_cast<std::int32_t>(window->windowNumber()) == number)
        return window.get();
    return nullptr;
  }

  // As the runtime does: the export runs on a thread of the host's own while
  // the main thread keeps its run loop going, and manual time stands still.
  static std::int64_t callFromHostThread(void *address, const SceneExport &target,
                                         const std::vector<ArgumentValue> &values) {
    std::int64_t result = 0;
    std::atomic<bool> done{false};
    std::thread host([&] {
      result = target.call(address, values);
      done = true;
    });
    platform::testing::runMainLoopUntil([&] { return done.load(); }, target.name.c_str());
    host.join();
    return result;
  }

  void run(const SceneStep &, const SceneWait &wait) {
    platform::testing::advanceTime(wait.seconds);
  }

  void run(const SceneStep &step, const SceneScreenshot &screenshot) {
    settle();
    auto image = platform::compositeScreen(*NSScreen::mainScreen());
    write(step, image, screenshot.file);
  }

  void run(const SceneStep &step, const SceneAnimation &animation) {
    auto screen = NSScreen::mainScreen();
    CGRect area = screen->frame();
    if (animation.window) {
      double margin = animation.margin;
      area = CGRectInset(windows_[*animation.window]->frame(), -margin, -margin);
    }
    // The scene was checked with the window's first frame; a call may have
    // changed it since.
    if (auto problem = WebPAnimation::sizeProblem(area.size, animation.scale); !problem.empty())
      throw SceneError(step.place + ": " + problem);
    int frames =
        std::max(1, static_cast<int>(std::lround(animation.seconds * animation.framesPerSecond)));
    settle();
    std::unique_ptr<WebPAnimation> encoder;
    for (int frame = 0; frame < frames; ++frame) {
      auto image = platform::compositeScreen(*screen, area, animation.scale);
      if (!encoder)
        encoder = std::make_unique<WebPAnimation>(image.pixelWidth(), image.pixelHeight(),
                                                  animation.framesPerSecond);
      encoder->addFrame(image);
      std::fprintf(stderr, "\r%s: frame %d of %d", animation.file.c_str(), frame + 1, frames);
      platform::testing::advanceTime(1 / animation.framesPerSecond);
    }
    std::fprintf(stderr, "\n");
    auto path = outFolder_ / animation.file;
    writeWholeFile(path, encoder->finish());
    log_.line(step.place + " wrote " + path.string());
  }

  // Work the calls left on the main queue (a layout pass, say) runs before
  // anything is read or pictured, so that no reading depends on how soon the
  // host thread saw its call return. Manual time stands still meanwhile.
  static void settle() { platform::testing::runUntilIdle(); }

  void write(const SceneStep &step, const platform::ScreenImage &image, const std::string &file) {
    auto path = outFolder_ / file;
    std::string png = image.encodePNG();
    if (png.empty())
      throw std::runtime_error("cannot encode " + path.string());
    writeWholeFile(path, png);
    log_.line(step.place + " wrote " + path.string());
  }

  const Scene &scene_;
  const BoundExports &exports_;
  fs::path outFolder_;
  SceneLog &log_;
  std::vector<std::shared_ptr<NSWindow>> windows_;
};

} // namespace

void playScene(const Scene &scene, const std::string &outFolder) {
  BoundExports exports(scene);
  std::error_code error;
  fs::create_directories(outFolder, error);
  if (error)
    throw std::runtime_error("cannot create the folder " + outFolder + ": " + error.message());
  // Every line names the files by where they are, whatever the working folder.
  fs::path folder = fs::absolute(outFolder).lexically_normal();
  SceneLog log((folder / kLogFile).string());
  platform::testing::useManualTime();
  Player(scene, exports, folder, log).play();
  log.line("pictures and this log (" + std::string(kLogFile) + ") are in " + folder.string());
}
