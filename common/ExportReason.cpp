#include "ExportReason.h"

#include <pthread.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

struct Reason {
  char text[512];
};

namespace {
struct ThreadReasons {
  Reason own{};
  // The reason being written on this thread: the thread's own during its
  // call, a waiting caller's while this thread does its work, else none.
  Reason *target = nullptr;
};

// Kept under a key of the thread's rather than as thread_local variables,
// so the image needs nothing of its loader for thread-local storage.
pthread_key_t reasonsKey() noexcept {
  static const pthread_key_t key = [] {
    pthread_key_t made;
    if (pthread_key_create(&made, [](void *reasons) { std::free(reasons); }))
      std::abort();
    return made;
  }();
  return key;
}

ThreadReasons &thisThread() noexcept {
  auto *reasons = static_cast<ThreadReasons *>(pthread_getspecific(reasonsKey()));
  if (!reasons) {
    // All zero is an empty reason and no target.
    reasons = static_cast<ThreadReasons *>(std::calloc(1, sizeof(ThreadReasons)));
    if (!reasons || pthread_setspecific(reasonsKey(), reasons))
      std::abort();
  }
  return *reasons;
}

Reason &emptied(Reason &reason) noexcept {
  reason.text[0] = '\0';
  return reason;
}
} // namespace

ReasonTarget::ReasonTarget(Reason &reason) noexcept : previous_(thisThread().target) {
  thisThread().target = &reason;
}

ReasonTarget::~ReasonTarget() { thisThread().target = previous_; }

ExportCall::ExportCall() noexcept : ReasonTarget(emptied(thisThread().own)) {}

void ExportCall::succeeded() noexcept { emptied(thisThread().own); }

Reason &reasonOfThisThread() noexcept { return thisThread().own; }

void failBecause(const char *format, ...) noexcept {
  Reason *target = thisThread().target;
  if (!target || target->text[0])
    return;
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(target->text, sizeof target->text, format, arguments);
  va_end(arguments);
}

const char *lastReason() noexcept { return thisThread().own.text; }
