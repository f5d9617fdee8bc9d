#pragma once

#include "objc/NSObject.h"

class NSThread : public NSObject {
  NS_CLASS(NSThread, NSObject)

public:
  // The process's initial thread is the main thread.
  static bool isMainThread();
};

namespace platform {
// Aborts with the message's name when a main-thread-only message arrives on
// another thread. Active in builds without NDEBUG, as the platform's main
// thread checker is in debug runs.
void requireMainThread(const char *message);
} // namespace platform

#ifdef NDEBUG
#define NS_REQUIRES_MAIN_THREAD(message) ((void)0)
#else
#define NS_REQUIRES_MAIN_THREAD(message) ::platform::requireMainThread(message)
#endif
