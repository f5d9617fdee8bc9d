#pragma once

#include "objc/NSObject.h"

#include <string>
#include <vector>

// The notifications the default centre delivers while it is kept, to tell
// what a step made the platform announce.
class NotificationJournal {
public:
  NotificationJournal();
  NotificationJournal(const NotificationJournal &) = delete;
  NotificationJournal &operator=(const NotificationJournal &) = delete;
  ~NotificationJournal();

  void clear() { heard_.clear(); }
  bool heard(const std::string &name, const NSObject *object) const;
  // The names posted for object, short, in the order each first came, with
  // how often: "WillStartLiveResize, DidResize ×9, DidEndLiveResize"; empty
  // for none.
  std::string describe(const NSObject *object) const;

private:
  struct Entry {
    std::string name;
    const NSObject *object;
  };
  std::vector<Entry> heard_;
  NSObjectRef token_;
};
