#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The exports a scene can call, with their parameters by name in signature
// order, and how to call one through its bound address.
enum class SceneLibrary { Frameglass, Buttonbridge };

enum class ParameterType {
  // A window of the scene, by its name; the call receives its handle.
  Window,
  // A window of the scene by name, or a number; the call receives a window
  // number.
  WindowNumber,
  Number,
  Boolean,
  Integer,
  // An array of numbers, four for each rectangle; the call receives a
  // pointer to the first.
  Rectangles,
};

// One argument as the call receives it.
struct ArgumentValue {
  void *window = nullptr;
  double number = 0;
  bool boolean = false;
  std::int32_t integer = 0;
  const double *numbers = nullptr;
};

struct SceneExport {
  std::string name;
  SceneLibrary library;
  std::vector<std::pair<std::string, ParameterType>> parameters;
  // The result is a bool rather than a number.
  bool booleanResult;
  // Calls the export at address with one value per parameter; a boolean
  // result comes back as 0 or 1.
  std::int64_t (*call)(void *address, std::span<const ArgumentValue> arguments);
};

// Every export a scene can call; nullptr for a name that is none of them.
const SceneExport *findSceneExport(const std::string &name);
const char *libraryFileName(SceneLibrary library);
const char *machoFileName(SceneLibrary library);
