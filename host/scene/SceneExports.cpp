#include "SceneExports.h"

#include "buttonbridge.h"
#include "frameglass.h"
#include "objc/WidenedArgument.h"

#include <array>
#include <type_traits>
#include <utility>

namespace {

template <class T> T argumentAs(const ArgumentValue &value);
template <> void *argumentAs<void *>(const ArgumentValue &value) { return value.window; }
template <> double argumentAs<double>(const ArgumentValue &value) { return value.number; }
template <> bool argumentAs<bool>(const ArgumentValue &value) { return value.boolean; }
template <> std::int32_t argumentAs<std::int32_t>(const ArgumentValue &value) {
  return value.integer;
}
template <> const double *argumentAs<const double *>(const ArgumentValue &value) {
  return value.numbers;
}
template <> double *argumentAs<double *>(const ArgumentValue &value) { return value.numbersOut; }
template <> std::int32_t *argumentAs<std::int32_t *>(const ArgumentValue &value) {
  return value.integerOut;
}

template <class T> constexpr ParameterType typeOf();
template <> constexpr ParameterType typeOf<void *>() { return ParameterType::Window; }
template <> constexpr ParameterType typeOf<double>() { return ParameterType::Number; }
template <> constexpr ParameterType typeOf<bool>() { return ParameterType::Boolean; }
template <> constexpr ParameterType typeOf<std::int32_t>() { return ParameterType::Integer; }
template <> constexpr ParameterType typeOf<const double *>() { return ParameterType::Rectangles; }
template <> constexpr ParameterType typeOf<double *>() { return ParameterType::NumbersOut; }
template <> constexpr ParameterType typeOf<std::int32_t *>() { return ParameterType::IntegerOut; }

template <class Signature> struct Binding;
template <class Result, class... Parameters> struct Binding<Result(Parameters...)> {
  // Called as the Mach-O libraries' arm64 code expects, narrow integers
  // widened.
  using Function = Result (*)(platform::WidenedArgument<Parameters>...);
  static std::int64_t call(void *address, std::span<const ArgumentValue> arguments) {
    return invoke(reinterpret_cast<Function>(address), arguments,
                  std::index_sequence_for<Parameters...>{});
  }
  template <std::size_t... I>
  static std::int64_t invoke(Function function,
                             [[maybe_unused]] std::span<const ArgumentValue> arguments,
                             std::index_sequence<I...>) {
    return static_cast<std::int64_t>(function(argumentAs<Parameters>(arguments[I])...));
  }
  static constexpr std::array<ParameterType, sizeof...(Parameters)> types{typeOf<Parameters>()...};
  static constexpr bool booleanResult = std::is_same_v<Result, bool>;
};

template <class Signature>
SceneExport sceneExport(const char *name, SceneLibrary library,
                        std::vector<std::string> parameterNames) {
  SceneExport entry{
      name, library, {}, Binding<Signature>::booleanResult, &Binding<Signature>::call};
  for (std::size_t i = 0; i < parameterNames.size(); ++i) {
    ParameterType type = Binding<Signature>::types.at(i);
    // Window numbers travel as int32 but a scene may name the window.
    if (parameterNames[i] == "window_id")
      type = ParameterType::WindowNumber;
    entry.parameters.emplace_back(parameterNames[i], type);
  }
  return entry;
}

std::vector<std::string> glowParameters() {
  std::vector<std::string> names{"window", "enabled"};
  for (int color = 0; color < 4; ++color)
    for (const char *component : {"red", "green", "blue", "alpha"})
      names.push_back(component + std::to_string(color));
  for (const char *name : {"padding", "scale", "radius", "intensity", "activity", "speed",
                           "animated", "fadeIn", "fadeOut"})
    names.push_back(name);
  return names;
}

// Each export's type is its declaration in the public headers, so that a
// change there is a compile error here.
const std::vector<SceneExport> &sceneExports() {
  using enum SceneLibrary;
  static const std::vector<SceneExport> exports{
      sceneExport<decltype(::enableWindowVibrancy)>("enableWindowVibrancy", Frameglass, {"window"}),
      sceneExport<decltype(::setWindowBackgroundColor)>(
          "setWindowBackgroundColor", Frameglass, {"window", "red", "green", "blue", "alpha"}),
      sceneExport<decltype(::ensureWindowShadow)>("ensureWindowShadow", Frameglass, {"window"}),
      sceneExport<decltype(::setWindowShadow)>("setWindowShadow", Frameglass, {"window", "on"}),
      sceneExport<decltype(::setWindowTrafficLightsPosition)>("setWindowTrafficLightsPosition",
                                                              Frameglass, {"window", "x", "y"}),
      sceneExport<decltype(::setWindowCornerRadius)>("setWindowCornerRadius", Frameglass,
                                                     {"window", "radius"}),
      sceneExport<decltype(::setWindowContentMinSize)>("setWindowContentMinSize", Frameglass,
                                                       {"window", "width", "height"}),
      sceneExport<decltype(::setWebViewInspectable)>("setWebViewInspectable", Frameglass,
                                                     {"window", "inspectable"}),
      sceneExport<decltype(::performWindowZoom)>("performWindowZoom", Frameglass, {"window"}),
      sceneExport<decltype(::setNativeWindowDragRegion)>("setNativeWindowDragRegion", Frameglass,
                                                         {"window", "leftInset", "height"}),
      sceneExport<decltype(::setNativeWindowDragExclusions)>(
          "setNativeWindowDragExclusions", Frameglass, {"window", "rects", "count"}),
      sceneExport<decltype(::setWindowBackdropRegions)>("setWindowBackdropRegions", Frameglass,
                                                        {"window", "rects", "count"}),
      sceneExport<decltype(::setWindowGlow)>("setWindowGlow", Frameglass, glowParameters()),
      sceneExport<decltype(::setWindowVibrancyMaterial)>("setWindowVibrancyMaterial", Frameglass,
                                                         {"window", "material", "state"}),
      sceneExport<decltype(::disableWindowVibrancy)>("disableWindowVibrancy", Frameglass,
                                                     {"window"}),
      sceneExport<decltype(::setWindowAppearance)>("setWindowAppearance", Frameglass,
                                                   {"window", "appearance"}),
      sceneExport<decltype(::setWindowGlassEffect)>(
          "setWindowGlassEffect", Frameglass,
          {"window", "style", "cornerRadius", "red", "green", "blue", "alpha"}),
      sceneExport<decltype(::disableWindowGlassEffect)>("disableWindowGlassEffect", Frameglass,
                                                        {"window"}),
      sceneExport<decltype(::getWindowTrafficLights)>("getWindowTrafficLights", Frameglass,
                                                      {"window", "row", "buttons"}),
      sceneExport<decltype(::getWindowBackdrop)>("getWindowBackdrop", Frameglass,
                                                 {"window", "material", "state", "style"}),
      sceneExport<decltype(::getNativeWindowDragRegion)>(
          "getNativeWindowDragRegion", Frameglass,
          {"window", "leftInset", "height", "rects", "capacity", "count"}),
      sceneExport<decltype(::getWindowGlow)>("getWindowGlow", Frameglass, {"window", "why"}),
      sceneExport<decltype(::traffic_lights_main_window_id)>("traffic_lights_main_window_id",
                                                             Buttonbridge, {}),
      sceneExport<decltype(::traffic_lights_apply_button)>(
          "traffic_lights_apply_button", Buttonbridge,
          {"window_id", "button", "opacity", "translate_x", "translate_y", "scale"}),
      sceneExport<decltype(::traffic_lights_set_button_enabled)>(
          "traffic_lights_set_button_enabled", Buttonbridge, {"window_id", "button", "enabled"}),
      sceneExport<decltype(::traffic_lights_set_button_hidden)>(
          "traffic_lights_set_button_hidden", Buttonbridge, {"window_id", "button", "hidden"}),
  };
  return exports;
}

} // namespace

const SceneExport *findSceneExport(const std::string &name) {
  for (auto &entry : sceneExports())
    if (entry.name == name)
      return &entry;
  return nullptr;
}

const char *libraryFileName(SceneLibrary library) {
  return library == SceneLibrary::Frameglass ? "libframeglass.so" : "libbuttonbridge.so";
}

const char *lastErrorExportName(SceneLibrary library) {
  return library == SceneLibrary::Frameglass ? "frameglassLastError" : "buttonbridgeLastError";
}

const char *machoFileName(SceneLibrary library) {
  return library == SceneLibrary::Frameglass ? "libframeglass.dylib" : "libbuttonbridge.dylib";
}
