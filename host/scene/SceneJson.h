#pragma once

#include <nlohmann/json.hpp>

#include <string>

// Ordered, so windows are made in the order the file gives them.
using SceneJson = nlohmann::ordered_json;

// Objects and arrays within one another, at most.
inline constexpr std::size_t kDeepestNesting = 64;

// Parses scene text; throws SceneError for text that is not JSON (name says
// where it came from), and naming the place, e.g. "timeline[2].wait", for a
// number beyond the range of a double, a key given twice in one object or
// nesting deeper than kDeepestNesting.
SceneJson parseSceneJson(const std::string &text, const std::string &name);
