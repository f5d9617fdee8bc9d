#pragma once

#include "objc/runtime.h"

namespace platform {
// What an automatically notifying setter does once it has set the key:
// every observer registered for it then hears of the change, on this thread.
void didChangeValueForKey(id object, const char *key);
// Done as the object is deallocated: its registrations go with it.
void removeKeyValueObservers(id object);
} // namespace platform
