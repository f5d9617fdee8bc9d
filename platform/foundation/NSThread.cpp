#include "foundation/NSThread.h"

#include "objc/Methods.h"

#include <cstdio>
#include <cstdlib>
#include <sys/syscall.h>
#include <unistd.h>

bool NSThread::isMainThread() {
  static thread_local const bool onMain = syscall(SYS_gettid) == getpid();
  return onMain;
}

void platform::requireMainThread(const char *message) {
  if (!NSThread::isMainThread()) {
    std::fprintf(stderr, "Main thread checker: %s called on a background thread\n", message);
    std::abort();
  }
}

NS_IMPLEMENT_CLASS(NSThread, NSObject) {
  platform::classMethod<&NSThread::isMainThread>(cls, "isMainThread");
}
