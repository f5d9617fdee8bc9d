#pragma once

// The one place that decides how messages reach the frameworks: through the
// runtime's objc_msgSend on Apple platforms, and elsewhere through the
// stand-in's lookup, or through its own objc_msgSend where the build asks
// for Apple's messaging (APPLE_MESSAGING), to run the very code a Mac runs.
// Every other header of the projection is the same on all of them.

#if defined(__APPLE__)
#include <Block.h>
#include <CoreGraphics/CGGeometry.h>
#include <dispatch/dispatch.h>
#include <objc/NSObjCRuntime.h>
#include <objc/message.h>
#include <objc/runtime.h>
#include <simd/simd.h>
#else
#include "Block.h"
#include "dispatch/dispatch.h"
#include "foundation/CGGeometry.h"
#include "metal/simd.h"
#include "objc/message.h"
#include "objc/runtime.h"
#endif

#include "TypeEncoding.h"

#include <type_traits>

#if defined(__APPLE__) || defined(APPLE_MESSAGING)
#define MESSAGES_THROUGH_MSGSEND
#endif

namespace objc {

enum class Architecture { arm64, x86_64 };

// Whether a message answering R goes through the runtime's _stret entry
// points. On Intel Macs a struct larger than two registers comes back through
// memory the caller passes, which only those expect; arm64 has none of them,
// objc_msgSend answers everything. Compiled on every system, so that the
// choice is checked everywhere.
template <class R> constexpr bool returnsThroughMemory(Architecture architecture) {
  if constexpr (std::is_class_v<R>)
    return architecture == Architecture::x86_64 && sizeof(R) > 16;
  else
    return false;
}
static_assert(!returnsThroughMemory<CGPoint>(Architecture::x86_64));
static_assert(!returnsThroughMemory<CGSize>(Architecture::x86_64));
static_assert(returnsThroughMemory<CGRect>(Architecture::x86_64));
static_assert(!returnsThroughMemory<CGRect>(Architecture::arm64));
static_assert(!returnsThroughMemory<double>(Architecture::x86_64));

#ifdef MESSAGES_THROUGH_MSGSEND
#if defined(__x86_64__)
inline constexpr Architecture kArchitecture = Architecture::x86_64;
#else
inline constexpr Architecture kArchitecture = Architecture::arm64;
#endif

// The runtime's entry point for a message answering R.
template <class R> IMP messageEntry() {
#if defined(__x86_64__)
  if constexpr (returnsThroughMemory<R>(kArchitecture))
    return reinterpret_cast<IMP>(objc_msgSend_stret);
#endif
  return reinterpret_cast<IMP>(objc_msgSend);
}

template <class R> IMP superMessageEntry() {
#if defined(__x86_64__)
  if constexpr (returnsThroughMemory<R>(kArchitecture))
    return reinterpret_cast<IMP>(objc_msgSendSuper_stret);
#endif
  return reinterpret_cast<IMP>(objc_msgSendSuper);
}

// BOOL is a signed char on Intel Macs, where any value but 0 is YES: a bool
// result is read as the BOOL it is.
template <class R> using MessageResult = std::conditional_t<std::is_same_v<R, bool>, BOOL, R>;

// Calls entry, the runtime's entry point for a message answering R, with
// target (the receiver, or an objc_super). A result that comes back through
// memory is written where its address, passed first, points: zeroed before,
// so that it is zero also where a message to nil reaches the entry point,
// which leaves it as it was.
template <class R, class Target, class... A>
R callEntry(IMP entry, Target target, SEL selector, A... arguments) {
  if constexpr (returnsThroughMemory<R>(kArchitecture)) {
    R result{};
    reinterpret_cast<void (*)(R *, Target, SEL, A...)>(entry)(&result, target, selector,
                                                              arguments...);
    return result;
  } else {
    using Send = MessageResult<R> (*)(Target, SEL, A...);
    return static_cast<R>(reinterpret_cast<Send>(entry)(target, selector, arguments...));
  }
}
#endif

// Sends selector to receiver with the method's own argument and result
// types. A message to nil does nothing and answers zero, as on the platform:
// sent to a pointer that may be nil with msg or send, never by a wrapper's
// member function called through it, where the compiler takes the receiver
// for non-null and drops this test.
template <class R, class... A> R send(const void *receiver, SEL selector, A... arguments) {
  if (!receiver) {
    if constexpr (!std::is_void_v<R>)
      return R{};
    else
      return;
  }
  auto object = static_cast<id>(const_cast<void *>(receiver));
#ifdef MESSAGES_THROUGH_MSGSEND
  return callEntry<R>(messageEntry<R>(), object, selector, arguments...);
#else
  if (objc_standin_recordingSends())
    objc_standin_recordSend(object, selector, methodEncoding<R, A...>());
  using Implementation = R (*)(id, SEL, A...);
  return reinterpret_cast<Implementation>(objc_msg_lookup(object, selector))(object, selector,
                                                                             arguments...);
#endif
}

// Sends selector to receiver as its superclass would answer it, from a
// method of a class the caller made.
template <class R, class... A>
R sendSuper(const void *receiver, Class superclass, SEL selector, A... arguments) {
  objc_super super{static_cast<id>(const_cast<void *>(receiver)), superclass};
#ifdef MESSAGES_THROUGH_MSGSEND
  return callEntry<R>(superMessageEntry<R>(), &super, selector, arguments...);
#else
  using Implementation = R (*)(id, SEL, A...);
  return reinterpret_cast<Implementation>(objc_msg_lookup_super(&super, selector))(
      super.receiver, selector, arguments...);
#endif
}

} // namespace objc
