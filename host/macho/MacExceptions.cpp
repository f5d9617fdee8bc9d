#include "MacExceptions.h"

#include "objc/NSException.h"
#include "objc/message.h"
#include "objc/runtime.h"

#include <cxxabi.h>

#include <exception>
#include <string>

namespace macho {
namespace {
// The type libc++abi gives a raised Objective-C exception: named after its class.
struct ObjectiveCExceptionType : std::type_info {
  ObjectiveCExceptionType() : std::type_info("NSException") {}
};
const ObjectiveCExceptionType objectiveCExceptionType;

bool handlingStandInException() {
  return abi::__cxa_current_exception_type() == &typeid(NSException);
}

template <class R, class... A> R send(id receiver, const char *selector, A... arguments) {
  SEL sel = sel_registerName(selector);
  return reinterpret_cast<R (*)(id, SEL, A...)>(objc_msg_lookup(receiver, sel))(receiver, sel,
                                                                                arguments...);
}

const char kNameKey = 0;
const char kReasonKey = 0;

id storedName(id self, SEL) { return objc_getAssociatedObject(self, &kNameKey); }
id storedReason(id self, SEL) { return objc_getAssociatedObject(self, &kReasonKey); }

// Looked up each time: a reset of the stand-in takes away the classes made
// at run time.
Class exceptionClass() {
  if (Class existing = objc_lookUpClass("NSException"))
    return existing;
  Class cls = objc_allocateClassPair(objc_getClass("NSObject"), "NSException", 0);
  class_addMethod(cls, sel_registerName("name"), reinterpret_cast<IMP>(&storedName), "@@:");
  class_addMethod(cls, sel_registerName("reason"), reinterpret_cast<IMP>(&storedReason), "@@:");
  objc_registerClassPair(cls);
  return cls;
}

id string(const std::string &text) {
  return send<id>(reinterpret_cast<id>(objc_getClass("NSString")),
                  "stringWithUTF8String:", text.c_str());
}

// What a Mac's thrown object starts with, and the stand-in's exception held
// while the image reads it.
struct MacThrown {
  id exception;
  std::exception_ptr held;
};

const std::type_info *currentExceptionType() {
  if (handlingStandInException()) {
    exceptionClass();
    return &objectiveCExceptionType;
  }
  return abi::__cxa_current_exception_type();
}

// libstdc++'s exception_ptr is the thrown object's address and holds one
// count of it: taken out of one, that count goes with the address.
static_assert(sizeof(std::exception_ptr) == sizeof(void *));

void *currentPrimaryException() {
  std::exception_ptr current = std::current_exception();
  if (handlingStandInException()) {
    auto *thrown = new MacThrown{
        send<id>(send<id>(reinterpret_cast<id>(exceptionClass()), "alloc"), "init"), current};
    try {
      std::rethrow_exception(current);
    } catch (const NSException &raised) {
      objc_setAssociatedObject(thrown->exception, &kNameKey, string(raised.name()),
                               OBJC_ASSOCIATION_RETAIN_NONATOMIC);
      objc_setAssociatedObject(thrown->exception, &kReasonKey, string(raised.reason()),
                               OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    }
    return thrown;
  }
  void *thrown;
  __builtin_memcpy(&thrown, &current, sizeof thrown);
  __builtin_memset(static_cast<void *>(&current), 0, sizeof current);
  return thrown;
}

void decrementExceptionRefcount(void *thrown) {
  if (handlingStandInException()) {
    auto *mac = static_cast<MacThrown *>(thrown);
    send<void>(mac->exception, "release");
    delete mac;
    return;
  }
  std::exception_ptr held;
  __builtin_memcpy(static_cast<void *>(&held), &thrown, sizeof thrown);
}
} // namespace

void addExceptionShims(ShimTable &table) {
  auto &s = table.symbols;
  s["___cxa_current_exception_type"] = reinterpret_cast<void *>(&currentExceptionType);
  s["___cxa_current_primary_exception"] = reinterpret_cast<void *>(&currentPrimaryException);
  s["___cxa_decrement_exception_refcount"] = reinterpret_cast<void *>(&decrementExceptionRefcount);
}

} // namespace macho
