#pragma once

// Runs run(closure) on the main thread inside an autorelease pool of its own
// and returns once it has run: at once when the caller already is the main
// thread, otherwise by queuing it onto the main queue and waiting. False,
// without running it, once waits have been given up.
bool hopToMainThread(void *closure, void (*run)(void *)) noexcept;

// Gives up every wait for the main thread, for good: each caller still
// waiting returns false at once, without its closure, and every later hop
// does so too. A closure the main thread has already begun runs to its end
// before its caller returns, so no closure ever runs after its caller has
// returned.
void giveUpMainThreadWaits() noexcept;
