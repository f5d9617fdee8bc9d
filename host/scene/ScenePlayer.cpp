#include "ScenePlayer.h"

#include "ButtonReport.h"
#include "CallDescriptions.h"
#include "DrawablePng.h"
#include "GlowReport.h"
#include "NotificationJournal.h"
#include "PictureSize.h"
#include "SceneOutput.h"
#include "SharedLibrary.h"
#include "UserActions.h"
#include "WebPAnimation.h"
#include "WindowChanges.h"
#include "WindowParts.h"
#include "WindowStateJson.h"
#include "appkit/NSApplication.h"
#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"
#include "foundation/NSRunLoop.h"
#include "objc/AutoreleasePool.h"
#include "quartzcore/CAMetalLayer.h"
#include "testing/MetalTesting.h"
#include "testing/PlatformTesting.h"
#include "webkit/WKWebView.h"
#include "windowserver/WindowServer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The exports the scene calls, bound by name from their libraries.
class BoundExports {
public:
  BoundExports(const Scene &scene, const std::optional<std::string> &machoFolder)
      : machoFolder_(machoFolder) {
    for (auto &step : scene.timeline) {
      auto *call = std::get_if<SceneCall>(&step.action);
      if (!call || addresses_.contains(call->target->name))
        continue;
      try {
        auto &library = load(call->target->library);
        addresses_[call->target->name] = library.bind<void>(call->target->name.c_str());
        lastErrors_[call->target->library] =
            library.bind<const char *()>(lastErrorExportName(call->target->library));
      } catch (const std::runtime_error &error) {
        throw SceneError(step.place + ".call: " + error.what());
      }
    }
  }

  void *address(const SceneExport &target) const { return addresses_.at(target.name); }
  // Read on the thread that made the call.
  std::string lastError(const SceneExport &target) const {
    return lastErrors_.at(target.library)();
  }

private:
  const SharedLibrary &load(SceneLibrary which) {
    auto &slot = libraries_[which];
    if (!slot)
      slot = std::make_unique<SharedLibrary>(
          machoFolder_ ? (fs::path(*machoFolder_) / machoFileName(which)).string()
                       : libraryPathNextToExecutable(libraryFileName(which)));
    return *slot;
  }

  std::optional<std::string> machoFolder_;
  std::map<SceneLibrary, std::unique_ptr<SharedLibrary>> libraries_;
  std::map<std::string, void *> addresses_;
  std::map<SceneLibrary, const char *(*)()> lastErrors_;
};

std::string point(NSPoint p) {
  std::ostringstream text;
  text << "[" << p.x << ", " << p.y << "]";
  return text.str();
}

const char *onOff(bool on) { return on ? "on" : "off"; }

std::size_t bytesOf(const platform::ScreenImage &image) {
  return static_cast<std::size_t>(image.bytesPerRow()) * image.pixelHeight();
}

// The longest a transition may take before the host gives up waiting.
constexpr double kLongestTransition = 10;

class Player {
public:
  Player(const Scene &scene, const BoundExports &exports, SceneOutput &output)
      : scene_(scene), exports_(exports), output_(output), windows_(scene.windows.size()),
        closedFrames_(scene.windows.size()) {}

  SceneOutcome play() {
    if (auto &version = scene_.systemVersion) {
      platform::testing::setSystemVersion(version->major, version->minor, version->patch);
      output_.line("system version " + version->text);
    }
    if (!scene_.screens.empty()) {
      std::vector<platform::testing::ScreenSetup> screens;
      for (auto &screen : scene_.screens)
        screens.push_back({screen.frame, screen.scale});
      platform::testing::setScreens(screens);
      for (std::size_t i = 0; i < scene_.screens.size(); ++i)
        platform::testing::setRefreshRate(*NSScreen::screens()[i], scene_.screens[i].refreshRate);
    }
    NSApplication::sharedApplication();
    for (std::size_t i = 0; i < scene_.windows.size(); ++i) {
      open(i, scene_.windows[i].contentRect);
      output_.line("windows." + scene_.windows[i].name + " " + describeMainWindow(*windows_[i]));
    }
    for (auto &step : scene_.timeline) {
      journal_.clear();
      // As the main thread's event loop does for each event: what the step
      // autoreleased goes before the next one.
      platform::AutoreleaseScope pool;
      std::visit([&](auto &action) { run(step, action); }, step.action);
    }
    return outcome_;
  }

private:
  void open(std::size_t index, NSRect contentRect) {
    auto &sceneWindow = scene_.windows[index];
    auto made = alloc<NSWindow>()->initWithContentRect(contentRect, sceneWindow.style,
                                                       NSBackingStoreBuffered, false);
    made->setTitle(sceneWindow.name);
    made->setTitlebarAppearsTransparent(sceneWindow.titlebarTransparent);
    if (sceneWindow.titleHidden)
      made->setTitleVisibility(NSWindowTitleHidden);
    if (sceneWindow.webView) {
      auto page = alloc<WKWebView>()->initWithFrame(*sceneWindow.webView);
      page->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
      made->contentView()->addSubview(page);
    }
    made->makeKeyAndOrderFront(nullptr);
    windows_[index] = made;
    settle();
  }

  NSWindow &windowAt(std::size_t index) const { return *windows_[index]; }
  const std::string &nameOf(std::size_t index) const { return scene_.windows[index].name; }

  // What happened to a window during a step: what changed as the host sees
  // it, and what the platform announced for it.
  std::string changesOf(std::size_t index, const WindowSnapshot &before) const {
    std::string text = describeChanges(before, snapshotOf(windowAt(index)));
    if (auto posted = journal_.describe(windows_[index].get()); !posted.empty())
      text += "; posted " + posted;
    return text;
  }

  void run(const SceneStep &step, const SceneCall &call) {
    std::vector<ArgumentValue> values;
    std::ostringstream described;
    // Room for what the export writes, one place per parameter.
    std::vector<std::vector<double>> numbersOut(call.arguments.size());
    std::vector<std::int32_t> integersOut(call.arguments.size(), 0);
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
      auto &[name, type] = call.target->parameters[i];
      ArgumentValue value = call.arguments[i].value;
      described << (i ? ", " : "") << name << ": ";
      if (auto index = call.arguments[i].window) {
        auto &window = windows_[*index];
        value.window = window->handle();
        value.integer = static_cast<std::int32_t>(window->windowNumber());
        described << nameOf(*index);
      } else if (type == ParameterType::Number) {
        described << value.number;
      } else if (type == ParameterType::Boolean) {
        described << (value.boolean ? "true" : "false");
      } else if (type == ParameterType::NumbersOut) {
        numbersOut[i].assign(kMostNumbersOut, 0);
        value.numbersOut = numbersOut[i].data();
        described << "(written)";
      } else if (type == ParameterType::IntegerOut) {
        value.integerOut = &integersOut[i];
        described << "(written)";
      } else if (type == ParameterType::Rectangles) {
        auto &numbers = call.arguments[i].numbers;
        value.numbers = numbers.data();
        described << "[";
        for (std::size_t k = 0; k < numbers.size(); ++k)
          described << (k ? ", " : "") << numbers[k];
        described << "]";
      } else {
        described << value.integer;
      }
      values.push_back(value);
    }
    auto [result, reason] = callFromHostThread(*call.target, values);
    settle();
    auto *window = windowOfCall(call, result);
    // A glow draws at its display's next refresh.
    if (window && call.target->name == "setWindowGlow" && values[1].boolean)
      platform::testing::advanceTime(refreshInterval(*window));
    output_.line(
        step.place + " " + call.target->name + "(" + described.str() + ") -> " +
        (call.target->booleanResult ? (result ? "true" : "false") : std::to_string(result)) +
        (reason.empty() ? "" : " (" + reason + ")") +
        (reason.empty() ? describeWritten(call, numbersOut, integersOut) : "") + "  " +
        (window ? describeCall(*call.target, *window, values)
                : "no window of the scene has that number"));
    if (window && call.target->name == "setWindowGlow" && values[1].boolean)
      checkGlowDraws(*window);
  }

  // What a getter wrote: its numbers, as many as it writes (four for each
  // rectangle a count names), and its integers.
  static std::string describeWritten(const SceneCall &call,
                                     const std::vector<std::vector<double>> &numbers,
                                     const std::vector<std::int32_t> &integers) {
    std::ostringstream text;
    auto &parameters = call.target->parameters;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      auto &[name, type] = parameters[i];
      if (type == ParameterType::IntegerOut) {
        text << ", " << name << " " << integers[i];
      } else if (type == ParameterType::NumbersOut) {
        std::size_t shown = writtenNumbers(call, i, integers);
        text << ", " << name << " [";
        for (std::size_t k = 0; k < shown; ++k)
          text << (k ? ", " : "") << numbers[i][k];
        text << "]";
      }
    }
    std::string written = text.str();
    return written.empty() ? "" : "; wrote " + written.substr(2);
  }

  // How many numbers parameter i holds: four for each rectangle of the
  // capacity and count that follow it, else as the headers say.
  static std::size_t writtenNumbers(const SceneCall &call, std::size_t i,
                                    const std::vector<std::int32_t> &integers) {
    auto &parameters = call.target->parameters;
    if (i + 2 < parameters.size() && parameters[i + 1].second == ParameterType::Integer &&
        parameters[i + 2].second == ParameterType::IntegerOut)
      return 4 * static_cast<std::size_t>(
                     std::clamp(integers[i + 2], 0, call.arguments[i + 1].value.integer));
    // A button row is one rectangle, the buttons three; a strip's inset or
    // height one number.
    const std::string &name = parameters[i].first;
    if (name == "buttons")
      return 12;
    if (name == "row")
      return 4;
    return 1;
  }

  // A glow that cannot draw says why once, on the standard error, and the
  // run ends unsuccessfully.
  void checkGlowDraws(const NSWindow &window) {
    std::string problem = glowProblem(window);
    if (problem.empty())
      return;
    outcome_.glowDrewNothing = true;
    if (toldProblems_.insert(problem).second)
      std::fprintf(stderr, "host: the glow draws nothing: %s\n", problem.c_str());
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
      if (window && static_cast<std::int32_t>(window->windowNumber()) == number)
        return window.get();
    return nullptr;
  }

  // As the runtime does: the export runs on a thread of the host's own while
  // the main thread keeps its run loop going, and manual time stands still.
  // Answers the result and, read on the same thread, why it failed.
  std::pair<std::int64_t, std::string>
  callFromHostThread(const SceneExport &target, const std::vector<ArgumentValue> &values) const {
    std::int64_t result = 0;
    std::string reason;
    platform::testing::runOnThreadWhileMainLoopRuns(
        [&] {
          result = target.call(exports_.address(target), values);
          reason = exports_.lastError(target);
        },
        target.name.c_str());
    return {result, reason};
  }

  void run(const SceneStep &, const SceneWait &wait) {
    platform::testing::advanceTime(wait.seconds);
  }

  void run(const SceneStep &step, const SceneScreenshot &screenshot) {
    settle();
    auto image = std::make_shared<platform::ScreenImage>(
        platform::compositeScreen(*NSScreen::screens().at(screenshot.screen)));
    auto path = output_.folder() / screenshot.file;
    output_.file(
        screenshot.file,
        [image, path] {
          std::string png = image->encodePNG();
          if (png.empty())
            throw std::runtime_error("cannot encode " + path.string());
          return png;
        },
        bytesOf(*image));
    output_.line(step.place + " wrote " + path.string());
  }

  void run(const SceneStep &step, const SceneAnimation &animation) {
    auto screen = NSScreen::mainScreen();
    CGRect area = screen->frame();
    if (animation.window) {
      double margin = animation.margin;
      area = CGRectInset(windowAt(*animation.window).frame(), -margin, -margin);
    }
    // The scene was checked with the largest frame its steps may give the
    // window; a library may still have made it larger.
    if (auto problem = pictureSizeProblem("an animation", area.size, animation.scale);
        !problem.empty())
      throw SceneError(step.place + ": " + problem);
    int frames =
        std::max(1, static_cast<int>(std::lround(animation.seconds * animation.framesPerSecond)));
    settle();
    std::shared_ptr<WebPAnimation> encoder;
    // Progress overwrites itself on a terminal; elsewhere only the last line
    // is written.
    bool terminal = isatty(fileno(stderr));
    for (int frame = 0; frame < frames; ++frame) {
      auto image = std::make_shared<platform::ScreenImage>(
          platform::compositeScreen(*screen, area, animation.scale));
      if (!encoder)
        encoder = std::make_shared<WebPAnimation>(image->pixelWidth(), image->pixelHeight(),
                                                  animation.framesPerSecond);
      // Encoded in turn while the next frame is composited.
      output_.then([encoder, image] { encoder->addFrame(*image); }, bytesOf(*image));
      if (terminal)
        std::fprintf(stderr, "\r%s: frame %d of %d", animation.file.c_str(), frame + 1, frames);
      platform::testing::advanceTime(1 / animation.framesPerSecond);
    }
    if (terminal)
      std::fprintf(stderr, "\n");
    else
      std::fprintf(stderr, "%s: frame %d of %d\n", animation.file.c_str(), frames, frames);
    auto path = output_.folder() / animation.file;
    output_.then([encoder, path] { writeWholeFile(path, encoder->finish()); }, 0);
    output_.line(step.place + " wrote " + path.string());
  }

  void run(const SceneStep &step, const SceneResize &resize) {
    auto &window = windowAt(resize.window);
    auto before = snapshotOf(window);
    std::string how;
    if (resize.live) {
      dragResizeCorner(window, resize.contentSize);
      how = "dragged the resize corner";
    } else {
      window.setContentSize(resize.contentSize);
      how = "set the content size";
    }
    settle();
    std::ostringstream size;
    size << resize.contentSize.width << " × " << resize.contentSize.height;
    output_.line(step.place + " resize " + nameOf(resize.window) + " to " + size.str() + ": " +
                 how + "; " + changesOf(resize.window, before));
  }

  void run(const SceneStep &step, const SceneMove &move) {
    auto &window = windowAt(move.window);
    auto before = snapshotOf(window);
    window.setFrameOrigin(move.origin);
    settle();
    output_.line(step.place + " move " + nameOf(move.window) + " to " + point(move.origin) + ": " +
                 changesOf(move.window, before));
  }

  void run(const SceneStep &step, const SceneZoom &zoom) {
    auto &window = windowAt(zoom.window);
    auto before = snapshotOf(window);
    std::string target = clickZoomButton(window, zoom.option);
    std::string waited;
    if (bool fullScreen = window.styleMask() & NSWindowStyleMaskFullScreen;
        fullScreen != before.fullScreen)
      waited = waitFor(fullScreen ? platform::NSWindowDidEnterFullScreenNotification
                                  : platform::NSWindowDidExitFullScreenNotification,
                       window);
    settle();
    output_.line(step.place + " zoom " + nameOf(zoom.window) + (zoom.option ? " with Option" : "") +
                 waited + ": clicked " + target + "; " + changesOf(zoom.window, before));
  }

  void run(const SceneStep &step, const SceneFullScreen &fullScreen) {
    auto &window = windowAt(fullScreen.window);
    auto before = snapshotOf(window);
    std::string waited;
    if (before.fullScreen != fullScreen.on) {
      window.toggleFullScreen(nullptr);
      waited = waitFor(fullScreen.on ? platform::NSWindowDidEnterFullScreenNotification
                                     : platform::NSWindowDidExitFullScreenNotification,
                       window);
    }
    settle();
    output_.line(step.place + " full screen " + onOff(fullScreen.on) + " for " +
                 nameOf(fullScreen.window) + waited + ": " + changesOf(fullScreen.window, before));
  }

  void run(const SceneStep &step, const SceneMiniaturize &miniaturize) {
    auto &window = windowAt(miniaturize.window);
    auto before = snapshotOf(window);
    std::string waited;
    if (miniaturize.on) {
      window.miniaturize(nullptr);
      if (window.isMiniaturized() != before.miniaturized)
        waited = waitFor(platform::NSWindowDidMiniaturizeNotification, window);
    } else {
      window.deminiaturize(nullptr);
      if (window.isMiniaturized() != before.miniaturized)
        waited = waitFor(platform::NSWindowDidDeminiaturizeNotification, window);
    }
    settle();
    output_.line(step.place + " miniaturize " + onOff(miniaturize.on) + " for " +
                 nameOf(miniaturize.window) + waited + ": " +
                 changesOf(miniaturize.window, before));
  }

  // Lets time pass until the platform's animation has announced its end, as
  // a user watching it would; says how long that took.
  std::string waitFor(const NSNotificationName &name, NSWindow &window) {
    double waited = 0;
    while (!journal_.heard(name, &window) && waited < kLongestTransition) {
      platform::testing::advanceTime(1 / 60.0);
      waited += 1 / 60.0;
    }
    std::ostringstream text;
    if (journal_.heard(name, &window))
      text << " (its animation took " << std::round(waited * 1000) / 1000 << " s)";
    else
      text << " (its animation did not end within " << kLongestTransition << " s)";
    return text.str();
  }

  void run(const SceneStep &step, const SceneClose &close) {
    auto &window = windowAt(close.window);
    std::string number = std::to_string(window.windowNumber());
    closedFrames_[close.window] = window.frame();
    window.close();
    settle();
    std::string posted = journal_.describe(windows_[close.window].get());
    // The runtime lets go of a window it closed.
    windows_[close.window].reset();
    output_.line(step.place + " close " + nameOf(close.window) + " (window " + number +
                 "): posted " + posted);
  }

  void run(const SceneStep &step, const SceneReopen &reopen) {
    auto &sceneWindow = scene_.windows[reopen.window];
    open(reopen.window,
         NSWindow::contentRectForFrameRect(closedFrames_[reopen.window], sceneWindow.style));
    output_.line(step.place + " reopen " + sceneWindow.name + ": " +
                 describeMainWindow(windowAt(reopen.window)));
  }

  void run(const SceneStep &step, const SceneDrag &drag) {
    auto &window = windowAt(drag.window);
    auto before = snapshotOf(window);
    std::string target = dragInWindow(window, drag.from, drag.by);
    settle();
    output_.line(step.place + " drag " + nameOf(drag.window) + " from " + point(drag.from) +
                 " by " + point(drag.by) + ": mouse down on " + target + "; " +
                 changesOf(drag.window, before));
  }

  void run(const SceneStep &step, const SceneHover &hover) {
    auto &window = windowAt(hover.window);
    std::string shown = hoverInWindow(window, hover.at);
    settle();
    output_.line(step.place + " hover " + nameOf(hover.window) + " at " + point(hover.at) + ": " +
                 shown);
  }

  void run(const SceneStep &step, const SceneActivate &activate) {
    std::vector<WindowSnapshot> before = snapshotsOfAll();
    if (activate.active)
      platform::NSApp->activate();
    else
      platform::NSApp->deactivate();
    settle();
    output_.line(step.place + (activate.active ? " activate" : " deactivate") +
                 " the application:" + changesOfAll(before));
  }

  // Every open window's state, for a step that may change any of them.
  std::vector<WindowSnapshot> snapshotsOfAll() const {
    std::vector<WindowSnapshot> snapshots;
    for (auto &window : windows_)
      snapshots.push_back(window ? snapshotOf(*window) : WindowSnapshot{});
    return snapshots;
  }

  // " main nothing changed; other key yes → no" for each open window.
  std::string changesOfAll(const std::vector<WindowSnapshot> &before) const {
    std::string text;
    for (std::size_t i = 0; i < windows_.size(); ++i)
      if (windows_[i])
        text += (text.empty() ? " " : "; ") + nameOf(i) + " " + changesOf(i, before[i]);
    return text;
  }

  void run(const SceneStep &step, const SceneSystemAppearance &change) {
    std::vector<WindowSnapshot> before = snapshotsOfAll();
    platform::testing::setSystemAppearanceDark(change.dark);
    settle();
    output_.line(step.place + " system appearance " + (change.dark ? "dark" : "light") + ":" +
                 changesOfAll(before));
  }

  void run(const SceneStep &step, const SceneReduceMotion &change) {
    platform::testing::setReduceMotion(change.on);
    settle();
    output_.line(step.place + " Reduce Motion " + (change.on ? "on" : "off"));
  }

  void run(const SceneStep &step, const SceneLowPowerMode &change) {
    platform::testing::setLowPowerMode(change.on);
    settle();
    output_.line(step.place + " Low Power Mode " + (change.on ? "on" : "off"));
  }

  void run(const SceneStep &step, const SceneSystemVersion &version) {
    platform::testing::setSystemVersion(version.major, version.minor, version.patch);
    output_.line(step.place + " system version " + version.text);
  }

  void run(const SceneStep &step, const SceneStyle &change) {
    auto &window = windowAt(change.window);
    auto before = snapshotOf(window);
    window.setStyleMask(change.style | (window.styleMask() & NSWindowStyleMaskFullScreen));
    settle();
    output_.line(step.place + " style " + nameOf(change.window) + ": " +
                 changesOf(change.window, before));
  }

  void run(const SceneStep &step, const SceneCover &cover) {
    auto &window = windowAt(cover.window);
    auto before = snapshotOf(window), coverBefore = snapshotOf(windowAt(cover.by));
    windowAt(cover.by).orderWindow(NSWindowAbove, window.windowNumber());
    settle();
    output_.line(step.place + " cover " + nameOf(cover.window) + " by " + nameOf(cover.by) + ": " +
                 nameOf(cover.window) + " " + changesOf(cover.window, before) + "; " +
                 nameOf(cover.by) + " " + changesOf(cover.by, coverBefore));
  }

  void run(const SceneStep &step, const SceneScreenScale &change) {
    std::vector<WindowSnapshot> before = snapshotsOfAll();
    platform::testing::setBackingScaleFactor(*NSScreen::screens().at(change.screen), change.scale);
    settle();
    std::ostringstream text;
    text << step.place << " screen " << change.screen << " at scale " << change.scale << ":";
    output_.line(text.str() + changesOfAll(before));
  }

  void run(const SceneStep &step, const SceneState &state) {
    settle();
    std::vector<NamedWindow> named;
    for (std::size_t i = 0; i < windows_.size(); ++i)
      if (windows_[i])
        named.push_back({nameOf(i), windows_[i]});
    auto path = output_.folder() / state.file;
    auto text = std::make_shared<std::string>(stateText(windowStates(named)));
    output_.then([text, path] { writeWholeFile(path, *text); }, text->size());
    output_.line(step.place + " wrote " + path.string());
  }

  void run(const SceneStep &step, const SceneDrawable &drawable) {
    settle();
    auto overlay = findGlowOverlay(windowAt(drawable.window));
    auto metal = overlay ? findMetalLayer(*overlay) : nullptr;
    auto pixels = metal ? platform::testing::lastPresentedPixels(*metal)
                        : platform::testing::PresentedPixels{};
    if (pixels.presentCount == 0) {
      output_.line(step.place + " " + nameOf(drawable.window) +
                   "'s glow has presented no drawable; nothing written");
      return;
    }
    auto path = output_.folder() / drawable.file;
    auto shown = std::make_shared<platform::testing::PresentedPixels>(std::move(pixels));
    output_.file(
        drawable.file,
        [shown] { return encodeDrawablePng(shown->bgra, shown->width, shown->height); },
        shown->bgra.size());
    std::ostringstream size;
    size << shown->width << " × " << shown->height;
    output_.line(step.place + " wrote " + path.string() + " (" + size.str() + " pixels, frame " +
                 std::to_string(shown->presentCount) + ")");
  }

  // Work the steps left on the main queue (a layout pass, an occlusion
  // report) runs before anything is read or pictured, so that no reading
  // depends on how soon the host thread saw its call return. Manual time
  // stands still meanwhile.
  static void settle() { platform::testing::runUntilIdle(); }

  static double refreshInterval(const NSWindow &window) {
    auto screen = window.screen() ? window.screen() : NSScreen::mainScreen();
    return screen->minimumRefreshInterval();
  }

  const Scene &scene_;
  const BoundExports &exports_;
  SceneOutput &output_;
  // Each scene window while it is open.
  std::vector<std::shared_ptr<NSWindow>> windows_;
  std::vector<NSRect> closedFrames_;
  NotificationJournal journal_;
  SceneOutcome outcome_;
  std::set<std::string> toldProblems_;
};

} // namespace

SceneOutcome playScene(const Scene &scene, const std::string &outFolder,
                       const std::optional<std::string> &machoFolder) {
  BoundExports exports(scene, machoFolder);
  std::error_code error;
  fs::create_directories(outFolder, error);
  if (error)
    throw std::runtime_error("cannot create the folder " + outFolder + ": " + error.message());
  // Every line names the files by where they are, whatever the working
  // folder: resolved as the system resolves it, links before "..".
  fs::path folder = fs::canonical(outFolder, error);
  if (error)
    throw std::runtime_error("cannot find the folder " + outFolder + ": " + error.message());
  SceneOutput output(folder, kLogFile);
  platform::testing::useManualTime();
  auto outcome = Player(scene, exports, output).play();
  output.line("pictures and this log (" + std::string(kLogFile) + ") are in " + folder.string());
  output.finish();
  return outcome;
}
