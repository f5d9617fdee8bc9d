#include "MainThreadHop.h"

#include "frameworks/Dispatch.h"
#include "frameworks/Foundation.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace {
// A caller's wait, on its stack. The main queue gets the ticket's number,
// not its address, so that a queued record outliving an abandoned wait finds
// nothing to run instead of a later wait at the same address.
struct Ticket {
  enum class State { Queued, Running, Done };
  std::uintptr_t number;
  void *closure;
  void (*run)(void *);
  State state = State::Queued;
  Ticket *next = nullptr;
};

struct Waits {
  std::mutex mutex;
  std::condition_variable changed;
  Ticket *queued = nullptr;
  std::uintptr_t lastNumber = 0;
  bool givenUp = false;
};

Waits &waits() {
  static Waits shared;
  return shared;
}

void runInPool(void *closure, void (*run)(void *)) {
  objc::AutoreleasePool pool;
  run(closure);
}

void unlink(Waits &w, Ticket &ticket) {
  for (Ticket **link = &w.queued; *link; link = &(*link)->next)
    if (*link == &ticket) {
      *link = ticket.next;
      return;
    }
}

void runQueued(void *context) {
  auto number = reinterpret_cast<std::uintptr_t>(context);
  Waits &w = waits();
  Ticket *ticket;
  {
    std::lock_guard lock(w.mutex);
    ticket = w.queued;
    while (ticket && ticket->number != number)
      ticket = ticket->next;
    if (!ticket)
      return;
    ticket->state = Ticket::State::Running;
  }
  runInPool(ticket->closure, ticket->run);
  {
    std::lock_guard lock(w.mutex);
    ticket->state = Ticket::State::Done;
  }
  w.changed.notify_all();
}
} // namespace

bool hopToMainThread(void *closure, void (*run)(void *)) noexcept {
  Waits &w = waits();
  if (NS::Thread::isMainThread()) {
    {
      std::lock_guard lock(w.mutex);
      if (w.givenUp)
        return false;
    }
    runInPool(closure, run);
    return true;
  }
  Ticket ticket{0, closure, run};
  {
    std::lock_guard lock(w.mutex);
    if (w.givenUp)
      return false;
    ticket.number = ++w.lastNumber;
    ticket.next = w.queued;
    w.queued = &ticket;
  }
  dispatch_async_f(dispatch_get_main_queue(), reinterpret_cast<void *>(ticket.number), runQueued);
  std::unique_lock lock(w.mutex);
  w.changed.wait(lock, [&] {
    return ticket.state == Ticket::State::Done ||
           (w.givenUp && ticket.state == Ticket::State::Queued);
  });
  unlink(w, ticket);
  return ticket.state == Ticket::State::Done;
}

void giveUpMainThreadWaits() noexcept {
  Waits &w = waits();
  {
    std::lock_guard lock(w.mutex);
    w.givenUp = true;
  }
  w.changed.notify_all();
}
