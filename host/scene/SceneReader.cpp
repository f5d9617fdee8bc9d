#include "SceneReader.h"

#include "SceneJson.h"
#include "WebPAnimation.h"
#include "appkit/NSWindow.h"
#include "testing/Defaults.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

using json = SceneJson;
using platform::testing::kMainScreenFrame;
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
    rejectUnknownFields(document, "scene", {"windows", "timeline"});
    readWindows(field(document, "scene", "windows"));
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
      rejectUnknownFields(window, place, {"frame", "webView"});
      // The frame is the content's; the title bar adds to its height.
      NSRect rect = readRect(field(window, place, "frame"), place + ".frame",
                             NSWindow::contentRectForFrameRect(kLargestFrame, kTitled).size);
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
      scene_.windows.push_back({name, rect, webView});
    }
  }

  // Within the stand-in's bound on window frames, so that no picture of a
  // window outgrows memory; the origin no farther out than a side.
  static NSRect readRect(const json &rect, const std::string &place, NSSize largest) {
    if (!rect.is_array() || rect.size() != 4)
      fail(place, "expected [x, y, width, height]");
    auto coordinate = [&](int i) {
      std::string at = place + "[" + std::to_string(i) + "]";
      double n = number(rect[i], at);
      if (!(std::abs(n) <= kMaxWindowSide))
        fail(at, "expected a number from -" + std::to_string(int(kMaxWindowSide)) + " to " +
                     std::to_string(int(kMaxWindowSide)));
      return n;
    };
    return {{coordinate(0), coordinate(1)},
            {positiveNumberUpTo(rect[2], place + "[2]", largest.width, ""),
             positiveNumberUpTo(rect[3], place + "[3]", largest.height, "")}};
  }

  std::size_t windowNamed(const json &value, const std::string &place) {
    const std::string &name = text(value, place);
    for (std::size_t i = 0; i < scene_.windows.size(); ++i)
      if (scene_.windows[i].name == name)
        return i;
    fail(place, "no window named " + quoted(name));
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
      return {place, SceneWait{positiveNumberUpTo(step["wait"], place + ".wait", kLongestWait,
                                                  " seconds")}};
    }
    if (step.contains("screenshot")) {
      rejectUnknownFields(step, place, {"screenshot"});
      return {place,
              SceneScreenshot{outputFile(step["screenshot"], place + ".screenshot", ".png")}};
    }
    if (step.contains("animation"))
      return {place, readAnimation(step, place)};
    fail(place, "expected one of \"call\", \"wait\", \"screenshot\", \"animation\"");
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
      const json &value = field(args, argsPlace, parameter.c_str());
      call.arguments.push_back(readArgument(value, type, argsPlace + "." + parameter));
    }
    return call;
  }

  SceneArgument readArgument(const json &value, ParameterType type, const std::string &place) {
    SceneArgument argument;
    switch (type) {
    case ParameterType::Window:
      argument.window = windowNamed(value, place);
      break;
    case ParameterType::WindowNumber:
      if (value.is_string())
        argument.window = windowNamed(value, place);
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
      animation.window = windowNamed(step["window"], place + ".window");
    if (step.contains("margin")) {
      animation.margin = number(step["margin"], place + ".margin");
      if (animation.margin < 0)
        fail(place + ".margin", "expected a number not below 0");
    }
    if (step.contains("scale"))
      animation.scale = positiveNumber(step["scale"], place + ".scale");
    if (animation.seconds * animation.framesPerSecond > kMostFrames)
      fail(place, "more than " + std::to_string(kMostFrames) + " frames");
    NSSize area = kMainScreenFrame.size;
    if (animation.window) {
      NSRect frame =
          NSWindow::frameRectForContentRect(scene_.windows[*animation.window].contentRect, kTitled);
      area = {frame.size.width + 2 * animation.margin, frame.size.height + 2 * animation.margin};
    }
    if (auto problem = WebPAnimation::sizeProblem(area, animation.scale); !problem.empty())
      fail(place, problem);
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
  Scene scene_;
  std::set<std::string> outputs_;
};

} // namespace

Scene readSceneText(const std::string &text, const std::string &name) {
  return Reader().read(parseSceneJson(text, name));
}

Scene readSceneFile(const std::string &path) {
  if (std::filesystem::is_directory(path))
    throw SceneError(path + ": cannot read the scene file (it is a folder)");
  std::ifstream file(path, std::ios::binary);
  if (!file)
    throw SceneError(path + ": cannot read the scene file (" + std::strerror(errno) + ")");
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad())
    throw SceneError(path + ": cannot read the scene file");
  return readSceneText(text.str(), path);
}
