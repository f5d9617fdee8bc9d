#include "NotificationJournal.h"

#include "foundation/NSNotificationCenter.h"

#include <algorithm>

NotificationJournal::NotificationJournal() {
  token_ = NSNotificationCenter::defaultCenter()->addObserverForName(
      "", nullptr, nullptr, [this](NSNotification &n) {
        heard_.push_back({n.name(), n.object().get()});
      });
}

NotificationJournal::~NotificationJournal() {
  NSNotificationCenter::defaultCenter()->removeObserver(token_);
}

bool NotificationJournal::heard(const std::string &name, const NSObject *object) const {
  for (auto &entry : heard_)
    if (entry.name == name && entry.object == object)
      return true;
  return false;
}

namespace {
// NSWindowDidResizeNotification → DidResize.
std::string shortName(std::string name) {
  for (const char *prefix : {"NSWindow", "NSApplication"})
    if (name.rfind(prefix, 0) == 0) {
      name.erase(0, std::string(prefix).size());
      break;
    }
  const std::string suffix = "Notification";
  if (name.size() > suffix.size() && name.ends_with(suffix))
    name.erase(name.size() - suffix.size());
  return name;
}
} // namespace

std::string NotificationJournal::describe(const NSObject *object) const {
  std::vector<std::pair<std::string, int>> counts;
  for (auto &entry : heard_) {
    if (entry.object != object)
      continue;
    std::string name = shortName(entry.name);
    auto found = std::find_if(counts.begin(), counts.end(),
                              [&](auto &count) { return count.first == name; });
    if (found == counts.end())
      counts.emplace_back(name, 1);
    else
      ++found->second;
  }
  std::string text;
  for (auto &[name, count] : counts)
    text += (text.empty() ? "" : ", ") + name + (count > 1 ? " ×" + std::to_string(count) : "");
  return text;
}
