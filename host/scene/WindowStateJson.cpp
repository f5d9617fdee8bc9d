#include "WindowStateJson.h"

#include "WindowParts.h"
#include "appkit/NSAppearance.h"
#include "appkit/NSApplication.h"
#include "appkit/NSControl.h"
#include "appkit/NSGlassEffectView.h"
#include "appkit/NSScreen.h"
#include "appkit/NSVisualEffectView.h"
#include "appkit/NSWindow.h"
#include "foundation/NSProcessInfo.h"
#include "foundation/NSTimer.h"
#include "quartzcore/CAMetalLayer.h"
#include "testing/EventTesting.h"
#include "testing/MetalTesting.h"
#include "webkit/WKWebView.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <sstream>

using json = nlohmann::ordered_json;

namespace {

json rect(NSRect r) { return json::array({r.origin.x, r.origin.y, r.size.width, r.size.height}); }

// The shortest decimal that reads back as the same float.
json singlePrecision(float value) {
  char digits[32];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::strtod(std::string(digits, end).c_str(), nullptr);
}

json nameOf(const NSWindow *window, const std::vector<NamedWindow> &named) {
  for (auto &entry : named)
    if (entry.window.get() == window)
      return entry.name;
  return nullptr;
}

json styleNames(NSWindowStyleMask style) {
  static const std::pair<const char *, NSWindowStyleMask> kNames[] = {
      {"titled", NSWindowStyleMaskTitled},
      {"closable", NSWindowStyleMaskClosable},
      {"miniaturizable", NSWindowStyleMaskMiniaturizable},
      {"resizable", NSWindowStyleMaskResizable},
      {"fullSizeContentView", NSWindowStyleMaskFullSizeContentView},
      {"fullScreen", NSWindowStyleMaskFullScreen}};
  json names = json::array();
  for (auto &[name, bit] : kNames)
    if (style & bit)
      names.push_back(name);
  if (names.empty())
    names.push_back("borderless");
  return names;
}

json appearanceName(const std::shared_ptr<NSAppearance> &appearance) {
  return appearance ? json(appearance->name()) : json(nullptr);
}

json buttons(const NSWindow &window) {
  static const char *const kKinds[] = {"close", "miniaturize", "zoom"};
  json list = json::array();
  for (NSWindowButton which :
       {NSWindowCloseButton, NSWindowMiniaturizeButton, NSWindowZoomButton}) {
    auto button = window.standardWindowButton(which);
    if (!button)
      continue;
    auto &layer = button->layer();
    CATransform3D t = layer ? layer->transform() : CATransform3DIdentity;
    CGPoint anchor = layer ? layer->anchorPoint() : CGPoint{0, 0};
    list.push_back(
        {{"kind", kKinds[which]},
         {"frame", rect(button->frame())},
         {"enabled", button->isEnabled()},
         {"hidden", button->isHidden()},
         {"hover", platform::testing::showsHoverGlyphs(button.get())},
         {"opacity", singlePrecision(layer ? layer->opacity() : 1.0f)},
         {"transform", json::array({t.m11, t.m12, t.m13, t.m14, t.m21, t.m22, t.m23, t.m24, t.m31,
                                    t.m32, t.m33, t.m34, t.m41, t.m42, t.m43, t.m44})},
         {"anchor", json::array({anchor.x, anchor.y})}});
  }
  return list;
}

json vibrancy(const NSWindow &window) {
  auto backdrop = findBackdrop(window.contentView());
  if (!backdrop)
    return nullptr;
  return {{"frame", rect(backdrop->frame())},
          {"material", backdrop->material()},
          {"blendingMode", backdrop->blendingMode()},
          {"state", backdrop->state()}};
}

json tint(const NSWindow &window) {
  auto view = findTaggedSubview(findBackdrop(window.contentView()), "VantorTintView");
  if (!view)
    return nullptr;
  json color = nullptr;
  if (view->layer() && view->layer()->backgroundColor()) {
    auto &c = view->layer()->backgroundColor()->components;
    color = json::array({c[0], c[1], c[2], c[3]});
  }
  return {{"frame", rect(view->frame())}, {"color", color}};
}

json glass(const NSWindow &window) {
  auto glass = findGlass(window.contentView());
  if (!glass)
    return nullptr;
  json tint = nullptr;
  if (auto &color = glass->tintColor()) {
    auto &c = color->CGColor()->components;
    tint = json::array({c[0], c[1], c[2], c[3]});
  }
  return {{"style", glass->style()},
          {"cornerRadius", glass->cornerRadius()},
          {"tint", tint},
          {"frame", rect(glass->frame())}};
}

json dragStrip(const NSWindow &window) {
  auto strip = findTaggedSubview(window.contentView(), "VantorNativeDragView");
  return strip ? rect(strip->frame()) : json(nullptr);
}

json dragExclusions(const NSWindow &window) {
  auto strip = findTaggedSubview(window.contentView(), "VantorNativeDragView");
  if (!strip)
    return nullptr;
  json holes = json::array();
  for (auto &hole : dragExclusionsOf(*strip))
    holes.push_back(rect(hole));
  return holes;
}

// null where the backdrop shows everywhere it is.
json backdropRegions(const NSWindow &window) {
  auto regions = backdropRegionsOf(window.contentView());
  if (regions.empty())
    return nullptr;
  json list = json::array();
  for (auto &region : regions)
    list.push_back(rect(region));
  return list;
}

json titlebarContainer(const NSWindow &window) {
  for (auto &view : window.rootView()->subviews())
    if (objc_cast<NSTitlebarContainerView>(view))
      return rect(view->frame());
  return nullptr;
}

json inspectable(const NSWindow &window) {
  auto webView = findWebView(window.contentView());
  if (!webView || !webView->respondsToSelector("isInspectable"))
    return nullptr;
  return webView->isInspectable();
}

// The first count floats of a fragment buffer, or null when the frame had
// none that long.
json floats(const std::vector<std::vector<std::uint8_t>> &buffers, std::size_t index,
            std::size_t count) {
  if (index >= buffers.size() || buffers[index].size() < count * sizeof(float))
    return nullptr;
  std::vector<float> values(count);
  std::memcpy(values.data(), buffers[index].data(), count * sizeof(float));
  json list = json::array();
  for (float value : values)
    list.push_back(singlePrecision(value));
  return list;
}

// The glow's shader takes its uniform block at buffer 0 (11 floats) and its
// colours at buffer 1 (four RGBA colours).
json glow(const NSWindow &window) {
  auto overlay = findGlowOverlay(window);
  if (!overlay)
    return nullptr;
  auto metal = findMetalLayer(*overlay);
  auto frame = platform::testing::lastPresentedPixels(*metal);
  auto timer = platform::testing::lastDrawableTimer(*metal);
  return {{"present", overlay->isVisible()},
          {"frame", rect(overlay->frame())},
          {"alpha", overlay->alphaValue()},
          {"framesDrawn", frame.presentCount},
          {"animating", timer && timer->isValid()},
          {"framesPerSecond", platform::testing::displayLinkFramesPerSecond(*metal)},
          {"mainThreadDrawableWaits", platform::testing::mainThreadDrawableWaits(*metal)},
          {"uniforms", floats(frame.fragmentBytes, 0, 11)},
          {"colors", floats(frame.fragmentBytes, 1, 16)}};
}

// "26.0", and "15.5.1" where there is a patch version.
std::string versionText(const NSOperatingSystemVersion &version) {
  std::string text =
      std::to_string(version.majorVersion) + "." + std::to_string(version.minorVersion);
  return version.patchVersion ? text + "." + std::to_string(version.patchVersion) : text;
}

json screenIndexOf(const NSWindow &window) {
  auto screens = NSScreen::screens();
  auto found = std::find(screens.begin(), screens.end(), window.screen());
  return found == screens.end() ? json(nullptr) : json(found - screens.begin());
}

json stateOf(const NSWindow &window, const std::vector<NamedWindow> &named) {
  json children = json::array();
  for (auto &child : window.childWindows())
    children.push_back(child->windowNumber());
  auto parent = window.parentWindow();
  json state = {
      {"name", nameOf(&window, named)},
      {"number", window.windowNumber()},
      {"frame", rect(window.frame())},
      {"contentRect", rect(window.contentRectForFrameRect(window.frame()))},
      {"contentLayoutRect", rect(window.contentLayoutRect())},
      {"style", styleNames(window.styleMask())},
      {"titlebarTransparent", window.titlebarAppearsTransparent()},
      {"titleVisible", window.titleVisibility() == NSWindowTitleVisible},
      {"level", window.level()},
      {"alpha", window.alphaValue()},
      {"opaque", window.isOpaque()},
      {"appearance", appearanceName(window.appearance())},
      {"effectiveAppearance", appearanceName(window.effectiveAppearance())},
      {"key", window.isKeyWindow()},
      {"main", window.isMainWindow()},
      {"visible", window.isVisible()},
      {"occluded", !(window.occlusionState() & NSWindowOcclusionStateVisible)},
      {"miniaturized", window.isMiniaturized()},
      {"screen", screenIndexOf(window)},
      {"backingScale", window.backingScaleFactor()},
      {"parent", parent ? nameOf(parent.get(), named) : json(nullptr)},
      {"parentNumber", parent ? json(parent->windowNumber()) : json(nullptr)},
      {"children", children},
      {"titlebarContainer", titlebarContainer(window)},
      {"buttons", buttons(window)},
      {"dragStrip", dragStrip(window)},
      {"dragExclusions", dragExclusions(window)},
      {"vibrancy", vibrancy(window)},
      {"tint", tint(window)},
      {"glass", glass(window)},
      {"backdropRegions", backdropRegions(window)},
      {"inspectable", inspectable(window)},
      {"glow", glow(window)},
  };
  return state;
}

} // namespace

json windowStates(const std::vector<NamedWindow> &named) {
  json windows = json::array();
  if (platform::NSApp)
    for (auto &window : platform::NSApp->windows())
      windows.push_back(stateOf(*window, named));
  json screens = json::array();
  for (auto &screen : NSScreen::screens())
    screens.push_back({{"frame", rect(screen->frame())},
                       {"visibleFrame", rect(screen->visibleFrame())},
                       {"scale", screen->backingScaleFactor()},
                       {"refreshRate", screen->maximumFramesPerSecond()}});
  return {{"active", platform::NSApp && platform::NSApp->isActive()},
          {"systemAppearance", appearanceName(platform::systemAppearance())},
          {"systemVersion", versionText(NSProcessInfo::processInfo()->operatingSystemVersion())},
          {"screens", screens},
          {"windows", windows}};
}

namespace {
bool isFlat(const json &array) {
  return std::none_of(array.begin(), array.end(),
                      [](const json &v) { return v.is_object() || v.is_array(); });
}

void print(std::ostream &out, const json &value, int depth) {
  std::string indent(2 * (depth + 1), ' ');
  if (value.is_object() && !value.empty()) {
    out << "{\n";
    bool first = true;
    for (auto &[key, member] : value.items()) {
      out << (first ? "" : ",\n") << indent << json(key).dump() << ": ";
      print(out, member, depth + 1);
      first = false;
    }
    out << "\n" << std::string(2 * depth, ' ') << "}";
  } else if (value.is_array() && !value.empty()) {
    bool flat = isFlat(value);
    out << "[" << (flat ? "" : "\n");
    for (std::size_t i = 0; i < value.size(); ++i) {
      out << (i == 0 ? "" : flat ? ", " : ",\n") << (flat ? "" : indent);
      print(out, value[i], depth + 1);
    }
    if (!flat)
      out << "\n" << std::string(2 * depth, ' ');
    out << "]";
  } else {
    out << value.dump();
  }
}
} // namespace

std::string stateText(const json &state) {
  std::ostringstream out;
  print(out, state, 0);
  out << "\n";
  return out.str();
}
