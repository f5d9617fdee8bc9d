#include "ProcessState.h"
#include "objc/Encoding.h"
#include "objc/MessageLookup.h"
#include "objc/message.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Which entry point a message came through, as the trampolines number them:
// objc_msgSend 0, and a bit each for Super and _stret.
enum Entry { kMsgSendSuper = 1, kMsgSendStret = 2 };

#if defined(__x86_64__)
const char *entryName(int entry) {
  static const char *const names[] = {"objc_msgSend", "objc_msgSendSuper", "objc_msgSend_stret",
                                      "objc_msgSendSuper_stret"};
  return names[entry];
}

// On Intel Macs a structure larger than two registers comes back through
// memory whose address the caller passes first, which only the _stret entry
// points expect: any other pairing of method and entry point breaks the
// stack on a Mac. misread: the sender's arguments sat one register off from
// where the entry point looks for them.
void checkResultPath(int entry, bool misread, id receiver, SEL selector,
                     const objc_method &method) {
  bool throughMemory = platform::structResultSize(method.types.c_str()) > 16;
  if (!misread && throughMemory == ((entry & kMsgSendStret) != 0))
    return;
  Class cls = object_getClass(receiver);
  std::fprintf(stderr,
               "objc: %s: %c[%s %s] answers %s, which %s through memory on x86_64: send it with "
               "%s\n",
               entryName(entry), cls->meta ? '+' : '-', cls->name.c_str(), sel_getName(selector),
               method.types.c_str(), throughMemory ? "comes back" : "does not come back",
               entryName(throughMemory ? entry | kMsgSendStret : entry & ~kMsgSendStret));
  std::abort();
}
#endif

} // namespace

extern "C" {

// What the trampolines jump to: the method answering a message through
// entry, given the first three argument registers as the sender left them:
// the receiver (or the objc_super of a super message) and the selector,
// after the result's address for a _stret entry point.
__attribute__((visibility("hidden"))) IMP objc_standin_messageTarget(void *first, void *second,
                                                                     void *third, int entry) {
  bool stret = entry & kMsgSendStret;
  void *target = stret ? second : first;
  auto selector = static_cast<SEL>(stret ? third : second);
#if defined(__x86_64__)
  // A result's address where none was expected (the selector a register
  // later), or none where one was (the selector where the receiver goes).
  bool misread = stret ? platform::isSelector(second)
                       : !platform::isSelector(second) && platform::isSelector(third);
  if (misread) {
    target = stret ? first : second;
    selector = static_cast<SEL>(stret ? second : third);
  }
#endif
  auto *super = static_cast<objc_super *>(target);
  id receiver = entry & kMsgSendSuper ? super->receiver : static_cast<id>(target);
  Class start = entry & kMsgSendSuper ? super->super_class : object_getClass(receiver);
  const objc_method &method = platform::lookUpMessage(receiver, start, selector);
#if defined(__x86_64__)
  checkResultPath(entry, misread, receiver, selector, method);
#endif
  // The runtime log notes what the libraries send, as the stand-in's own
  // lookup does for the projection; a super message is no send of theirs.
  if (!(entry & kMsgSendSuper))
    objc_standin_recordSend(receiver, selector, method.types.c_str());
  return method.imp;
}

#if defined(__x86_64__)
// objc_msgSend_stret to nil: the buffer stays as the caller left it, or
// poisoned, and comes back as the result, as the calling convention asks.
__attribute__((visibility("hidden"))) void *objc_standin_nilStructResult(void *buffer, id,
                                                                         SEL selector) {
  if (platform::state().faults.nilStructResultPoisoned)
    if (const char *encoding = platform::anyMethodEncoding(selector))
      std::memset(buffer, platform::testing::kNilStructResultByte,
                  platform::structResultSize(encoding));
  return buffer;
}
#endif
}
