#pragma once

// Why the calling thread's last call into this library failed. Each library
// keeps its own, one per thread: a call starts by emptying it, and a failure
// during the call writes it, also from work the main thread does for the
// waiting caller. Outside a call nothing is written.

// A place a reason is written to; one per calling thread.
struct Reason;

// While it lives, failBecause on this thread writes that reason.
class ReasonTarget {
public:
  explicit ReasonTarget(Reason &reason) noexcept;
  ~ReasonTarget();
  ReasonTarget(const ReasonTarget &) = delete;
  ReasonTarget &operator=(const ReasonTarget &) = delete;

private:
  Reason *previous_;
};

// A call into the library on the calling thread, for its length: the
// thread's last reason goes, and what fails writes the new one.
class ExportCall : ReasonTarget {
public:
  ExportCall() noexcept;
  // The call succeeded: what work it set off wrote on the way (a layout's
  // kept placement that could not be applied, say) is no reason.
  void succeeded() noexcept;
};

// The calling thread's own reason.
Reason &reasonOfThisThread() noexcept;

// Writes why the call fails, printf style; the first reason of a call is
// kept, as what follows a failure only repeats it.
[[gnu::format(printf, 1, 2)]] void failBecause(const char *format, ...) noexcept;

// The calling thread's reason, "" after a success; valid until the
// thread's next call into the library.
const char *lastReason() noexcept;
