#pragma once

// What the platform raised, as its report names it: "name: reason". Called
// only inside a handler. The platform raises its exceptions as C++ ones: on
// the system's runtime an Objective-C exception unwinds as a C++ exception
// whose thrown object starts with the exception object and whose type is
// named after its class; the stand-in throws a value of its own.

#include "Foundation.h"

#include <exception>
#include <string>

#if defined(__APPLE__)
#include <cxxabi.h>
#else
#include "objc/NSException.h"
#endif

namespace objc {

inline std::string currentExceptionText() {
#if defined(__APPLE__)
  const std::type_info *type = abi::__cxa_current_exception_type();
  Class thrownClass = type ? objc_lookUpClass(type->name()) : nullptr;
  Class exceptionClass = objc_lookUpClass("NSException");
  bool raised = false;
  for (Class c = thrownClass; c && !raised; c = class_getSuperclass(c))
    raised = c == exceptionClass;
  if (raised) {
    void *thrown = abi::__cxa_current_primary_exception();
    id exception = *static_cast<id *>(thrown);
    auto text = [&](auto *string) {
      return std::string(string ? msg<const char *, "UTF8String">(string) : "");
    };
    std::string name = text(msg<id, "name">(exception));
    std::string reason = text(msg<id, "reason">(exception));
    abi::__cxa_decrement_exception_refcount(thrown);
    return name + ": " + reason;
  }
#endif
  try {
    throw;
#if !defined(__APPLE__)
  } catch (const NSException &exception) {
    return exception.name() + ": " + exception.reason();
#endif
  } catch (const std::exception &exception) {
    return exception.what();
  } catch (...) {
  }
  return "an exception of unknown type";
}

} // namespace objc
