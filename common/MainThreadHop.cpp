#include "MainThreadHop.h"

#include "frameworks/Dispatch.h"
#include "frameworks/Foundation.h"

#include <pthread.h>

#include <cstdint>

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

// POSIX's own lock and condition, statically made and never destroyed: the
// C++ library's would be calls into it that a Mac library does not link.
struct Waits {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
  Ticket *queued = nullptr;
  std::uintptr_t lastNumber = 0;
  bool givenUp = false;
};

Waits &waits() {
  static Waits shared;
  return shared;
}

class Locked {
public:
  explicit Locked(Waits &w) : mutex_(&w.mutex) { pthread_mutex_lock(mutex_); }
  ~Locked() { pthread_mutex_unlock(mutex_); }
  Locked(const Locked &) = delete;
  Locked &operator=(const Locked &) = delete;

private:
  pthread_mutex_t *mutex_;
};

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
    Locked lock(w);
    ticket = w.queued;
    while (ticket && ticket->number != number)
      ticket = ticket->next;
    if (!ticket)
      return;
    ticket->state = Ticket::State::Running;
  }
  runInPool(ticket->closure, ticket->run);
  {
    Locked lock(w);
    ticket->state = Ticket::State::Done;
  }
  pthread_cond_broadcast(&w.changed);
}
} // namespace

bool hopToMainThread(void *closure, void (*run)(void *)) noexcept {
  Waits &w = waits();
  if (NS::Thread::isMainThread()) {
    {
      Locked lock(w);
      if (w.givenUp)
        return false;
    }
    runInPool(closure, run);
    return true;
  }
  Ticket ticket{0, closure, run};
  {
    Locked lock(w);
    if (w.givenUp)
      return false;
    ticket.number = ++w.lastNumber;
    ticket.next = w.queued;
    w.queued = &ticket;
  }
  dispatch_async_f(dispatch_get_main_queue(), reinterpret_cast<void *>(ticket.number), runQueued);
  Locked lock(w);
  while (ticket.state != Ticket::State::Done &&
         !(w.givenUp && ticket.state == Ticket::State::Queued))
    pthread_cond_wait(&w.changed, &w.mutex);
  unlink(w, ticket);
  return ticket.state == Ticket::State::Done;
}

void giveUpMainThreadWaits() noexcept {
  Waits &w = waits();
  {
    Locked lock(w);
    w.givenUp = true;
  }
  pthread_cond_broadcast(&w.changed);
}
