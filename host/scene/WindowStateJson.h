#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

class NSWindow;

// A window of the scene under its name.
struct NamedWindow {
  std::string name;
  std::shared_ptr<NSWindow> window;
};

// The observable state of every window the application has, in the order
// they were made, as the README documents it: named windows under their
// name, the others (glow overlays) with a null name and their parent's.
// Read on the main thread.
nlohmann::ordered_json windowStates(const std::vector<NamedWindow> &named);

// Indented JSON with each list of plain values on one line, so a rectangle
// reads as [x, y, width, height].
std::string stateText(const nlohmann::ordered_json &state);
