#pragma once

// The stand-in's own C++ forms of dispatch, taking callables where the
// platform takes blocks.

#include "dispatch/dispatch.h"

#include <functional>
#include <type_traits>

namespace platform {

// The caller's callable is what runs, by reference, without a copy onto the
// heap.
template <class Callable> void dispatchSync(dispatch_queue_t queue, Callable &&work) {
  using Work = std::remove_reference_t<Callable>;
  dispatch_sync_f(queue, const_cast<void *>(static_cast<const void *>(&work)),
                  [](void *context) { (*static_cast<Work *>(context))(); });
}

template <class Callable> void dispatchOnce(dispatch_once_t *predicate, Callable &&work) {
  using Work = std::remove_reference_t<Callable>;
  dispatch_once_f(predicate, const_cast<void *>(static_cast<const void *>(&work)),
                  [](void *context) { (*static_cast<Work *>(context))(); });
}

void dispatchAsync(dispatch_queue_t queue, std::function<void()> work);

} // namespace platform
