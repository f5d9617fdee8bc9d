#include "ExportReason.h"

#include <cstdarg>
#include <cstdio>

struct Reason {
  char text[512];
};

namespace {
thread_local Reason own{};
// The reason being written on this thread: the thread's own during its
// call, a waiting caller's while this thread does its work, else none.
thread_local Reason *target = nullptr;

Reason &emptied(Reason &reason) noexcept {
  reason.text[0] = '\0';
  return reason;
}
} // namespace

ReasonTarget::ReasonTarget(Reason &reason) noexcept : previous_(target) { target = &reason; }

ReasonTarget::~ReasonTarget() { target = previous_; }

ExportCall::ExportCall() noexcept : ReasonTarget(emptied(own)) {}

void ExportCall::succeeded() noexcept { emptied(own); }

Reason &reasonOfThisThread() noexcept { return own; }

void failBecause(const char *format, ...) noexcept {
  if (!target || target->text[0])
    return;
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(target->text, sizeof target->text, format, arguments);
  va_end(arguments);
}

const char *lastReason() noexcept { return own.text; }
