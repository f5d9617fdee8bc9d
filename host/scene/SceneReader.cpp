#include "SceneReader.h"

#include "SceneJson.h"
#include "SceneLimits.h"
#include "appkit/NSWindow.h"
#include "testing/Defaults.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using json = SceneJson;
using platform::testing::kMaxWindowSide;

namespace {

[[noreturn]] void fail(const std::string &place, const std::string &problem) {
  throw SceneError(place + ": " + problem);
}

std::string quoted(const std::string &text) { return "\"" + text + "\""; }

const json &field(const json &object, const std::string &place, const char *name) {
  auto found = object.find(name);
  if (found == object.end())
    fail(place, "missing " + quoted(name));
  return *found;
}

void expectObject(const json &value, const std::string &place) {
  if (!value.is_object())
    fail(place, "expected an object");
}

void rejectUnknownFields(const json &object, const std::string &place,
                         std::initializer_list<const char *> known) {
  for (auto &[key, value] : object.items()) {
    bool isKnown = false;
    for (const char *name : known)
      isKnown = isKnown || key == name;
    if (!isKnown)
      fail(place + "." + key, "unknown field");
  }
}

double number(const json &value, const std::string &place) {
  if (!value.is_number())
    fail(place, "expected a number");
  return value.get<double>();
}

double positiveNumber(const json &value, const std::string &place) {
  double n = number(value, place);
  if (!(n > 0))
    fail(place, "expected a number greater than 0");
  return n;
}

// A number greater than 0 and up to limit.
double positiveNumberUpTo(const json &value, const std::string &place, double limit,
                          const std::string &unit) {
  double n = positiveNumber(value, place);
  if (!(n <= limit))
    fail(place, "expected at most " + std::to_string(int(limit)) + unit);
  return n;
}

std::int32_t integer(const json &value, const std::string &place) {
  // Read as the parser holds it: a whole number above 2^63 is unsigned.
  bool fits = value.is_number_unsigned()
                  ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                  : value.is_number_integer() &&
                        value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                        value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
  if (!fits)
    fail(place, "expected a whole number that fits in 32 bits");
  return static_cast<std::int32_t>(value.get<std::int64_t>());
}

const std::string &text(const json &value, const std::string &place) {
  if (!value.is_string())
    fail(place, "expected a string");
  return value.get_ref<const std::string &>();
}

class Reader {
public:
  Scene read(const json &document) {
    expectObject(document, "scene");
    rejectUnknownFields(document, "scene", {"systemVersion", "screens", "windows", "timeline"});
    if (document.contains("systemVersion"))
      scene_.systemVersion = version(document["systemVersion"], "systemVersion");
    if (document.contains("screens"))
      readScreens(document["screens"]);
    limits_.emplace(scene_.screens);
    readWindows(field(document, "scene", "windows"));
    closedAt_.resize(scene_.windows.size());
    for (const SceneWindow &window : scene_.windows)
      styles_.push_back(window.style);
    const json &timeline = field(document, "scene", "timeline");
    if (!timeline.is_array())
      fail("timeline", "expected an array");
    for (std::size_t i = 0; i < timeline.size(); ++i)
      scene_.timeline.push_back(readStep(timeline[i], "timeline[" + std::to_string(i) + "]"));
    return std::move(scene_);
  }

private:
  void readWindows(const json &windows) {
    expectObject(windows, "windows");
    if (windows.empty())
      fail("windows", "expected at least one window");
    for (auto &[name, window] : windows.items()) {
      std::string place = "windows." + name;
      expectObject(window, place);
      rejectUnknownFields(window, place, {"frame", "webView", "style", "titlebar"});
      // The frame is the content's; the title bar adds to its height.
      NSRect rect = readRect(field(window, place, "frame"), place + ".frame", kLargestContent);
      SceneWindow made{name, rect, kDefaultStyle, false, false, std::nullopt};
      if (window.contains("style"))
        made.style = readStyle(window["style"], place + ".style");
      if (window.contains("titlebar"))
        readTitlebar(window["titlebar"], place + ".titlebar", made);
      std::optional<NSRect> webView = NSRect{{0, 0}, rect.size};
      if (window.contains("webView")) {
        const json &value = window["webView"];
        if (value.is_array())
          webView = readRect(value, place + ".webView", kLargestFrame.size);
        else if (!value.is_boolean())
          fail(place + ".webView", "expected true, false or [x, y, width, height]");
        else if (!value.get<bool>())
          webView.reset();
      }
      made.webView = webView;
      scene_.windows.push_back(made);
      limits_->windowOpened(NSWindow::frameRectForContentRect(rect, made.style).size);
    }
  }

  void readScreens(const json &screens) {
    if (!screens.is_array() || screens.empty())
      fail("screens", "expected an array of at least one screen");
    for (std::size_t i = 0; i < screens.size(); ++i) {
      std::string place = "screens[" + std::to_string(i) + "]";
      const json &screen = screens[i];
      expectObject(screen, place);
      rejectUnknownFields(screen, place, {"frame", "scale", "refreshRate"});
      NSRect frame = readRect(field(screen, place, "frame"), place + ".frame", kLargestFrame.size);
      if (i == 0 && frame.origin != NSPoint{0, 0})
        fail(place + ".frame", "the main screen lies at the origin: [0, 0, width, height]");
      for (std::size_t j = 0; j < i; ++j) {
        CGRect overlap = CGRectIntersection(frame, scene_.screens[j].frame);
        if (!CGRectIsNull(overlap) && !CGRectIsEmpty(overlap))
          fail(place + ".frame", "overlaps screens[" + std::to_string(j) + "]");
      }
      SceneScreen read{frame, readScale(field(screen, place, "scale"), place + ".scale")};
      if (screen.contains("refreshRate"))
        read.refreshRate = readRefreshRate(screen["refreshRate"], place + ".refreshRate");
      scene_.screens.push_back(read);
    }
  }

  // A display's refresh rate, in whole frames a second.
  static NSInteger readRefreshRate(const json &value, const std::string &place) {
    double rate = number(value, place);
    if (!(rate >= 1 && rate <= 240 && rate == std::floor(rate)))
      fail(place, "expected a whole number of frames a second from 1 to 240");
    return static_cast<NSInteger>(rate);
  }

  static double readScale(const json &value, const std::string &place) {
    double scale = number(value, place);
    if (!(scale > 0 && scale <= kLargestScale))
      fail(place, "expected a backing scale above 0 and at most " + std::to_string(kLargestScale));
    return scale;
  }

  std::size_t screenCount() const { return std::max<std::size_t>(1, scene_.screens.size()); }

  std::size_t screenIndex(const json &value, const std::string &place) const {
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
        value.get<std::uint64_t>() >= screenCount())
      fail(place, "expected the index of a screen, 0 to " + std::to_string(screenCount() - 1));
    return value.get<std::size_t>();
  }

  static NSUInteger readStyle(const json &value, const std::string &place) {
    static const std::pair<const char *, NSUInteger> kStyles[] = {
        {"titled", NSWindowStyleMaskTitled},
        {"closable", NSWindowStyleMaskClosable},
        {"miniaturizable", NSWindowStyleMaskMiniaturizable},
        {"resizable", NSWindowStyleMaskResizable},
        {"fullSizeContentView", NSWindowStyleMaskFullSizeContentView},
        {"borderless", NSWindowStyleMaskBorderless}};
    if (!value.is_array() || value.empty())
      fail(place, "expected an array of style names");
    NSUInteger style = 0;
    bool borderless = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
      std::string itemPlace = place + "[" + std::to_string(i) + "]";
      const std::string &name = text(value[i], itemPlace);
      auto found = std::find_if(std::begin(kStyles), std::end(kStyles),
                                [&](auto &entry) { return name == entry.first; });
      if (found == std::end(kStyles))
        fail(itemPlace, "unknown style " + quoted(name) +
                            "; expected titled, closable, miniaturizable, resizable, "
                            "fullSizeContentView or borderless");
      borderless = borderless || found->second == NSWindowStyleMaskBorderless;
      style |= found->second;
    }
    if (borderless && value.size() > 1)
      fail(place, "\"borderless\" stands alone");
    return style;
  }

  static void readTitlebar(const json &value, const std::string &place, SceneWindow &window) {
    if (!(window.style & NSWindowStyleMaskTitled))
      fail(place, "the window has no title bar (its style is not \"titled\")");
    std::vector<json> words =
        value.is_array() ? std::vector<json>(value.begin(), value.end()) : std::vector<json>{value};
    if (words.empty())
      fail(place, "expected \"transparent\", \"hidden\" or both in an array");
    for (auto &word : words) {
      if (!word.is_string() || (word != "transparent" && word != "hidden"))
        fail(place, "expected \"transparent\", \"hidden\" or both in an array");
      (word == "transparent" ? window.titlebarTransparent : window.titleHidden) = true;
    }
  }

  // Within the stand-in's bound on window frames, so that no picture of a
  // window outgrows memory; the origin no farther out than a side.
  static NSRect readRect(const json &rect, const std::string &place, NSSize largest) {
    if (!rect.is_array() || rect.size() != 4)
      fail(place, "expected [x, y, width, height]");
    return {{coordinate(rect[0], place + "[0]"), coordinate(rect[1], place + "[1]")},
            {positiveNumberUpTo(rect[2], place + "[2]", largest.width, ""),
             positiveNumberUpTo(rect[3], place + "[3]", largest.height, "")}};
  }

  static double coordinate(const json &value, const std::string &place) {
    double n = number(value, place);
    if (!(std::abs(n) <= kMaxWindowSide))
      fail(place, "expected a number from -" + std::to_string(int(kMaxWindowSide)) + " to " +
                      std::to_string(int(kMaxWindowSide)));
    return n;
  }

  std::size_t windowNamed(const json &value, const std::string &place) {
    const std::string &name = text(value, place);
    for (std::size_t i = 0; i < scene_.windows.size(); ++i)
      if (scene_.windows[i].name == name)
        return i;
    fail(place, "no window named " + quoted(name));
  }

  std::string windowLabel(std::size_t index) const {
    return "window " + quoted(scene_.windows[index].name);
  }

  // A window that is open at this point of the timeline.
  std::size_t openWindowNamed(const json &value, const std::string &place) {
    std::size_t index = windowNamed(value, place);
    if (closedAt_[index])
      fail(place, windowLabel(index) + " is closed here (by " + *closedAt_[index] + ")");
    return index;
  }

  std::string outputFile(const json &value, const std::string &place, const char *extension) {
    const std::string &name = text(value, place);
    std::string suffix = extension;
    bool plain = name.find('/') == std::string::npos && name.size() > suffix.size() &&
                 name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                 name.front() != '.';
    if (!plain)
      fail(place, "expected a file name ending in " + suffix + ", without a folder");
    if (std::any_of(name.begin(), name.end(),
                    [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
      fail(place, "expected a file name without control characters");
    if (name.find("..") != std::string::npos)
      fail(place, "expected a file name without \"..\"");
    if (name.size() > kLongestFileName)
      fail(place, "expected a file name of at most " + std::to_string(kLongestFileName) + " bytes");
    if (!outputs_.insert(name).second)
      fail(place, quoted(name) + " is written by an earlier step");
    return name;
  }

  SceneStep readStep(const json &step, const std::string &place) {
    expectObject(step, place);
    if (step.contains("call"))
      return {place, readCall(step, place)};
    if (step.contains("wait")) {
      rejectUnknownFields(step, place, {"wait"});
      SceneWait wait{positiveNumberUpTo(step["wait"], place + ".wait", kLongestWait, " seconds")};
      checkTime(wait.seconds, place);
      return {place, wait};
    }
    if (step.contains("screenshot")) {
      rejectUnknownFields(step, place, {"screenshot", "screen"});
      SceneScreenshot screenshot{outputFile(step["screenshot"], place + ".screenshot", ".png")};
      if (step.contains("screen"))
        screenshot.screen = screenIndex(step["screen"], place + ".screen");
      if (auto problem = limits_->screenshotProblem(screenshot.screen); !problem.empty())
        fail(place, problem);
      return {place, screenshot};
    }
    if (step.contains("animation"))
      return {place, readAnimation(step, place)};
    for (auto &[key, read] : kWindowSteps)
      if (step.contains(key))
        return {place, (this->*read)(step, place)};
    std::string expected = "expected one of \"call\", \"wait\", \"screenshot\", \"animation\"";
    for (auto &entry : kWindowSteps)
      expected += std::string(", ") + quoted(entry.first);
    fail(place, expected);
  }

  using Action = decltype(SceneStep::action);
  using StepReader = Action (Reader::*)(const json &, const std::string &);
  static const std::pair<const char *, StepReader> kWindowSteps[19];

  void checkTime(double seconds, const std::string &place) {
    if (auto problem = limits_->timePasses(seconds); !problem.empty())
      fail(place, problem);
  }

  static NSPoint readPoint(const json &value, const std::string &place) {
    if (!value.is_array() || value.size() != 2)
      fail(place, "expected [x, y]");
    return {coordinate(value[0], place + "[0]"), coordinate(value[1], place + "[1]")};
  }

  static bool flag(const json &step, const std::string &place, const char *name) {
    const json &value = field(step, place, name);
    if (!value.is_boolean())
      fail(place + "." + name, "expected true or false");
    return value.get<bool>();
  }

  // The window a step acts on, which must have the style the action needs.
  std::size_t actedOn(const json &step, const std::string &place, const char *key,
                      NSUInteger needs = 0, const char *needsName = nullptr) {
    std::size_t index = openWindowNamed(step[key], place + "." + key);
    if ((styles_[index] & needs) != needs)
      fail(place + "." + key, windowLabel(index) + " is not " + needsName);
    return index;
  }

  Action readResize(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"resize", "size", "live"});
    bool live = step.contains("live") && flag(step, place, "live");
    std::size_t window = live ? actedOn(step, place, "resize", NSWindowStyleMaskResizable,
                                        "resizable, so its corner cannot be dragged")
                              : actedOn(step, place, "resize");
    const json &size = field(step, place, "size");
    if (!size.is_array() || size.size() != 2)
      fail(place + ".size", "expected [width, height]");
    NSSize contentSize{positiveNumberUpTo(size[0], place + ".size[0]", kLargestContent.width, ""),
                       positiveNumberUpTo(size[1], place + ".size[1]", kLargestContent.height, "")};
    limits_->windowMayGrow(window, frameSizeOf(window, contentSize));
    return SceneResize{window, contentSize, live};
  }

  Action readMove(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"move", "origin"});
    return SceneMove{actedOn(step, place, "move"),
                     readPoint(field(step, place, "origin"), place + ".origin")};
  }

  Action readZoom(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"zoom", "option"});
    std::size_t window =
        actedOn(step, place, "zoom", NSWindowStyleMaskTitled, "titled, so it has no zoom button");
    limits_->windowMayFillAScreen(window);
    return SceneZoom{window, step.contains("option") && flag(step, place, "option")};
  }

  Action readFullScreen(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"fullscreen", "on"});
    std::size_t window =
        actedOn(step, place, "fullscreen", NSWindowStyleMaskTitled | NSWindowStyleMaskResizable,
                "titled and resizable, so it cannot go full screen");
    limits_->windowMayFillAScreen(window);
    return SceneFullScreen{window, flag(step, place, "on")};
  }

  Action readMiniaturize(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"miniaturize", "on"});
    return SceneMiniaturize{actedOn(step, place, "miniaturize"), flag(step, place, "on")};
  }

  Action readClose(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"close"});
    std::size_t window = actedOn(step, place, "close");
    closedAt_[window] = place;
    return SceneClose{window};
  }

  Action readReopen(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"reopen"});
    std::size_t window = windowNamed(step["reopen"], place + ".reopen");
    if (!closedAt_[window])
      fail(place + ".reopen", windowLabel(window) + " is open here");
    closedAt_[window].reset();
    styles_[window] = scene_.windows[window].style;
    return SceneReopen{window};
  }

  Action readDrag(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"drag", "from", "by"});
    SceneDrag drag{actedOn(step, place, "drag"),
                   readPoint(field(step, place, "from"), place + ".from"),
                   readPoint(field(step, place, "by"), place + ".by")};
    limits_->windowMayBeDragged(drag.window, drag.by);
    return drag;
  }

  Action readHover(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"hover", "at"});
    return SceneHover{actedOn(step, place, "hover"),
                      readPoint(field(step, place, "at"), place + ".at")};
  }

  Action readSystemAppearance(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"systemAppearance"});
    const std::string &name = text(step["systemAppearance"], place + ".systemAppearance");
    if (name != "light" && name != "dark")
      fail(place + ".systemAppearance", "expected \"light\" or \"dark\"");
    return SceneSystemAppearance{name == "dark"};
  }

  // Two or three whole numbers of up to three digits, with dots between.
  static SceneSystemVersion version(const json &value, const std::string &place) {
    const std::string &name = text(value, place);
    static const std::regex kVersion(R"(([0-9]{1,3})\.([0-9]{1,3})(\.([0-9]{1,3}))?)");
    std::smatch parts;
    if (!std::regex_match(name, parts, kVersion))
      fail(place, "expected a version such as \"15.5\"");
    return SceneSystemVersion{std::stoll(parts[1]), std::stoll(parts[2]),
                              parts[4].matched ? std::stoll(parts[4]) : 0, name};
  }

  Action readSystemVersion(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"systemVersion"});
    return version(step["systemVersion"], place + ".systemVersion");
  }

  Action readActivate(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"activate"});
    return SceneActivate{flag(step, place, "activate")};
  }

  Action readStyleChange(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"style", "set"});
    std::size_t window = actedOn(step, place, "style");
    NSUInteger style = readStyle(field(step, place, "set"), place + ".set");
    styles_[window] = style;
    return SceneStyle{window, style};
  }

  Action readReduceMotion(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"reduceMotion"});
    return SceneReduceMotion{flag(step, place, "reduceMotion")};
  }

  Action readLowPowerMode(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"lowPowerMode"});
    return SceneLowPowerMode{flag(step, place, "lowPowerMode")};
  }

  Action readCover(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"cover", "by"});
    std::size_t window = actedOn(step, place, "cover");
    std::size_t by = openWindowNamed(field(step, place, "by"), place + ".by");
    if (by == window)
      fail(place + ".by", "a window cannot cover itself");
    return SceneCover{window, by};
  }

  Action readScreenScale(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"screenScale", "scale"});
    SceneScreenScale change{screenIndex(step["screenScale"], place + ".screenScale"),
                            readScale(field(step, place, "scale"), place + ".scale")};
    limits_->screenScaled(change.screen, change.scale);
    return change;
  }

  Action readState(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"state"});
    return SceneState{outputFile(step["state"], place + ".state", ".json")};
  }

  Action readDrawable(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"drawable", "file"});
    std::size_t window = actedOn(step, place, "drawable");
    return SceneDrawable{window, outputFile(field(step, place, "file"), place + ".file", ".png")};
  }

  SceneCall readCall(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"call", "args"});
    const std::string &name = text(step["call"], place + ".call");
    const SceneExport *target = findSceneExport(name);
    if (!target)
      fail(place + ".call", "unknown export " + quoted(name));
    std::string argsPlace = place + ".args";
    static const json noArguments = json::object();
    const json &args = step.contains("args") ? step["args"] : noArguments;
    expectObject(args, argsPlace);
    for (auto &[key, value] : args.items()) {
      bool known = false;
      for (auto &parameter : target->parameters)
        known = known || parameter.first == key;
      if (!known)
        fail(argsPlace + "." + key, "not a parameter of " + name);
    }
    SceneCall call{target, {}};
    for (auto &[parameter, type] : target->parameters) {
      if (type == ParameterType::NumbersOut || type == ParameterType::IntegerOut) {
        if (args.contains(parameter))
          fail(argsPlace + "." + parameter, "written by the export: a scene gives none");
        call.arguments.emplace_back();
        continue;
      }
      const json &value = field(args, argsPlace, parameter.c_str());
      call.arguments.push_back(readArgument(value, type, argsPlace + "." + parameter));
    }
    checkRectangleCounts(call, argsPlace);
    followSizeChanges(call);
    return call;
  }

  // The count that follows an array of rectangles may not name more of them
  // than the array holds, or the call would read beyond it.
  // Nor may a capacity name more than the host has room for.
  void checkRectangleCounts(const SceneCall &call, const std::string &place) {
    auto &parameters = call.target->parameters;
    for (std::size_t i = 0; i + 1 < parameters.size(); ++i)
      if (parameters[i].second == ParameterType::NumbersOut &&
          parameters[i + 1].second == ParameterType::Integer &&
          call.arguments[i + 1].value.integer > static_cast<std::int64_t>(kMostNumbersOut / 4))
        fail(place + "." + parameters[i + 1].first, "more rectangles than the " +
                                                        std::to_string(kMostNumbersOut / 4) +
                                                        " a call has room for");
      else if (parameters[i].second == ParameterType::Rectangles &&
               call.arguments[i + 1].value.integer >
                   static_cast<std::int64_t>(call.arguments[i].numbers.size() / 4))
        fail(place + "." + parameters[i + 1].first,
             "more rectangles than " + place + "." + parameters[i].first + " holds");
  }

  // The exports that may change a window's size.
  void followSizeChanges(const SceneCall &call) {
    if (call.arguments.empty() || !call.arguments[0].window)
      return;
    std::size_t window = *call.arguments[0].window;
    if (call.target->name == "performWindowZoom")
      limits_->windowMayFillAScreen(window);
    else if (call.target->name == "setWindowContentMinSize")
      limits_->windowMayGrow(window, frameSizeOf(window, {call.arguments[1].value.number,
                                                          call.arguments[2].value.number}));
  }

  NSSize frameSizeOf(std::size_t window, NSSize contentSize) const {
    return NSWindow::frameRectForContentRect({{0, 0}, contentSize}, styles_[window]).size;
  }

  SceneArgument readArgument(const json &value, ParameterType type, const std::string &place) {
    SceneArgument argument;
    switch (type) {
    case ParameterType::Window:
      argument.window = openWindowNamed(value, place);
      break;
    case ParameterType::WindowNumber:
      if (value.is_string())
        argument.window = openWindowNamed(value, place);
      else if (value.is_number_integer())
        argument.value.integer = integer(value, place);
      else
        fail(place, "expected a window's name or a window number");
      break;
    case ParameterType::Number:
      argument.value.number = number(value, place);
      break;
    case ParameterType::Boolean:
      if (!value.is_boolean())
        fail(place, "expected true or false");
      argument.value.boolean = value.get<bool>();
      break;
    case ParameterType::Integer:
      argument.value.integer = integer(value, place);
      break;
    case ParameterType::NumbersOut:
    case ParameterType::IntegerOut:
      break;
    case ParameterType::Rectangles:
      if (!value.is_array() || value.size() % 4 != 0)
        fail(place, "expected an array of numbers, four for each rectangle");
      for (std::size_t i = 0; i < value.size(); ++i)
        argument.numbers.push_back(number(value[i], place + "[" + std::to_string(i) + "]"));
      break;
    }
    return argument;
  }

  SceneAnimation readAnimation(const json &step, const std::string &place) {
    rejectUnknownFields(step, place, {"animation", "seconds", "fps", "window", "margin", "scale"});
    SceneAnimation animation{outputFile(step["animation"], place + ".animation", ".webp"),
                             positiveNumber(field(step, place, "seconds"), place + ".seconds"),
                             30,
                             std::nullopt,
                             40,
                             1};
    if (step.contains("fps")) {
      animation.framesPerSecond = number(step["fps"], place + ".fps");
      if (!(animation.framesPerSecond >= 1 && animation.framesPerSecond <= kMostFramesPerSecond))
        fail(place + ".fps", "expected a number from 1 to " + std::to_string(kMostFramesPerSecond));
    }
    if (step.contains("window"))
      animation.window = openWindowNamed(step["window"], place + ".window");
    if (step.contains("margin")) {
      animation.margin = number(step["margin"], place + ".margin");
      if (animation.margin < 0)
        fail(place + ".margin", "expected a number not below 0");
    }
    if (step.contains("scale"))
      animation.scale = positiveNumber(step["scale"], place + ".scale");
    if (animation.seconds * animation.framesPerSecond > kMostFrames)
      fail(place, "more than " + std::to_string(kMostFrames) + " frames");
    if (auto problem =
            limits_->animationProblem(animation.window, animation.margin, animation.scale);
        !problem.empty())
      fail(place, problem);
    checkTime(animation.seconds, place);
    return animation;
  }

  static constexpr int kMostFrames = 3600;
  static constexpr int kMostFramesPerSecond = 120;
  static constexpr double kLongestWait = 3600;
  static constexpr std::size_t kLongestFileName = 255;
  // The windows a scene makes have title bars; frames are bounded as the
  // stand-in bounds them.
  static constexpr NSWindowStyleMask kTitled = NSWindowStyleMaskTitled;
  static constexpr NSRect kLargestFrame{{0, 0}, {kMaxWindowSide, kMaxWindowSide}};
  // The frame is the content's; the title bar adds to its height.
  static inline const NSSize kLargestContent =
      NSWindow::contentRectForFrameRect(kLargestFrame, kTitled).size;
  static constexpr int kLargestScale = 4;
  // What a window is when the scene does not say: titled, closable,
  // miniaturizable and resizable, as a runtime's windows are.
  static constexpr NSUInteger kDefaultStyle = NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                                              NSWindowStyleMaskMiniaturizable |
                                              NSWindowStyleMaskResizable;
  Scene scene_;
  std::optional<SceneLimits> limits_;
  std::set<std::string> outputs_;
  // Per window, the step that closed it while it is closed.
  std::vector<std::optional<std::string>> closedAt_;
  // Per window, its style at this point of the timeline.
  std::vector<NSUInteger> styles_;
};

const std::pair<const char *, Reader::StepReader> Reader::kWindowSteps[] = {
    {"resize", &Reader::readResize},
    {"move", &Reader::readMove},
    {"zoom", &Reader::readZoom},
    {"fullscreen", &Reader::readFullScreen},
    {"miniaturize", &Reader::readMiniaturize},
    {"close", &Reader::readClose},
    {"reopen", &Reader::readReopen},
    {"drag", &Reader::readDrag},
    {"hover", &Reader::readHover},
    {"activate", &Reader::readActivate},
    {"systemAppearance", &Reader::readSystemAppearance},
    {"reduceMotion", &Reader::readReduceMotion},
    {"lowPowerMode", &Reader::readLowPowerMode},
    {"systemVersion", &Reader::readSystemVersion},
    {"cover", &Reader::readCover},
    {"style", &Reader::readStyleChange},
    {"screenScale", &Reader::readScreenScale},
    {"state", &Reader::readState},
    {"drawable", &Reader::readDrawable},
};

} // namespace

Scene readSceneText(const std::string &text, const std::string &name) {
  return Reader().read(parseSceneJson(text, name));
}

Scene readSceneFile(const std::string &path) {
  auto refuse = [&](const std::string &why) -> SceneError {
    return SceneError(path + ": cannot read the scene file (" + why + ")");
  };
  // Without blocking, so that a pipe nobody writes to is refused, not
  // waited on.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    throw refuse(std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat info {};
  if (fstat(fd, &info) != 0)
    throw refuse(std::strerror(errno));
  if (S_ISDIR(info.st_mode))
    throw refuse("it is a folder");
  if (!S_ISREG(info.st_mode))
    throw refuse("it is not a regular file");
  std::string too = "it is larger than " + std::to_string(kLargestSceneFile >> 20) + " MiB";
  if (info.st_size > static_cast<off_t>(kLargestSceneFile))
    throw refuse(too);
  // Read to its end, however it grew since.
  std::string text;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw refuse(std::strerror(errno));
    if (n == 0)
      break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > kLargestSceneFile)
      throw refuse(too);
  }
  return readSceneText(text, path);
}
