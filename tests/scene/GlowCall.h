#pragma once

#include <string>

// A setWindowGlow step that switches the window's animated glow on or off.
inline std::string glowCall(const char *window, bool enabled) {
  return std::string(R"({"call": "setWindowGlow", "args": {"window": ")") + window +
         R"(", "enabled": )" + (enabled ? "true" : "false") + R"(,
    "red0": 0.2, "green0": 0.85, "blue0": 1, "alpha0": 1,
    "red1": 0.62, "green1": 0.35, "blue1": 1, "alpha1": 1,
    "red2": 1, "green2": 0.3, "blue2": 0.62, "alpha2": 1,
    "red3": 1, "green3": 0.72, "blue3": 0.22, "alpha3": 1,
    "padding": 20, "scale": 1, "radius": 12, "intensity": 1.2, "activity": 0.7,
    "speed": 1.2, "animated": true, "fadeIn": 0.3, "fadeOut": 0.3}})";
}
