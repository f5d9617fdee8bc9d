#include "SceneJson.h"

#include "Scene.h"

#include <set>
#include <vector>

namespace {

// Where the parser is in the document, as the reader names places.
class PlaceTracker {
public:
  bool onEvent(SceneJson::parse_event_t event, const SceneJson &parsed) {
    using Event = SceneJson::parse_event_t;
    switch (event) {
    case Event::object_start:
    case Event::array_start:
      // Refused before the parser builds it, so no depth of nesting can
      // exhaust the stack of what walks the value.
      if (levels_.size() == kDeepestNesting)
        throw SceneError(place() + ": nested deeper than " + std::to_string(kDeepestNesting) +
                         " levels");
      levels_.emplace_back().isArray = event == Event::array_start;
      break;
    case Event::key: {
      auto &level = levels_.back();
      level.key = parsed.get<std::string>();
      if (!level.keys.insert(level.key).second)
        throw SceneError(place() + ": given twice");
      break;
    }
    case Event::value:
      elementDone();
      break;
    case Event::object_end:
    case Event::array_end:
      levels_.pop_back();
      elementDone();
      break;
    }
    return true;
  }

  std::string place() const {
    if (levels_.empty())
      return "scene";
    std::string place;
    for (auto &level : levels_) {
      if (level.isArray) {
        place += '[';
        place += std::to_string(level.index);
        place += ']';
        continue;
      }
      if (!place.empty())
        place += '.';
      place += level.key;
    }
    return place.empty() ? "scene" : place;
  }

private:
  struct Level {
    bool isArray = false;
    std::size_t index = 0;
    std::string key;
    std::set<std::string> keys;
  };

  void elementDone() {
    if (!levels_.empty() && levels_.back().isArray)
      ++levels_.back().index;
  }

  std::vector<Level> levels_;
};

} // namespace

SceneJson parseSceneJson(const std::string &text, const std::string &name) {
  PlaceTracker tracker;
  try {
    return SceneJson::parse(text, [&](int, SceneJson::parse_event_t event, SceneJson &parsed) {
      return tracker.onEvent(event, parsed);
    });
  } catch (const SceneJson::parse_error &error) {
    throw SceneError(name + ": not valid JSON (" + error.what() + ")");
  } catch (const SceneJson::out_of_range &) {
    throw SceneError(tracker.place() + ": a number beyond the range of a double");
  }
}
