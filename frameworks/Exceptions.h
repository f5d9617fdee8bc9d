#pragma once

// What the platform raised, as its report names it: "name: reason", written
// into the buffer (cut to its size). Called only inside a handler. The
// platform raises its exceptions as C++ ones: on the system's runtime an
// Objective-C exception unwinds as a C++ exception whose thrown object
// starts with the exception object and whose type is named after its class;
// the stand-in throws a value of its own.

#include "Foundation.h"

#include <cstddef>
#include <cstdio>
#include <exception>

#if defined(__APPLE__)
#include <cxxabi.h>
#else
#include "objc/NSException.h"
#endif

namespace objc {

inline void describeCurrentException(char *text, std::size_t size) {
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
    auto utf8 = [](id string) {
      const char *chars = string ? msg<const char *, "UTF8String">(string) : nullptr;
      return chars ? chars : "";
    };
    std::snprintf(text, size, "%s: %s", utf8(msg<id, "name">(exception)),
                  utf8(msg<id, "reason">(exception)));
    abi::__cxa_decrement_exception_refcount(thrown);
    return;
  }
#endif
  try {
    throw;
#if !defined(__APPLE__)
  } catch (const NSException &exception) {
    std::snprintf(text, size, "%s: %s", exception.name().c_str(), exception.reason().c_str());
#endif
  } catch (const std::exception &exception) {
    std::snprintf(text, size, "%s", exception.what());
  } catch (...) {
    std::snprintf(text, size, "an exception of unknown type");
  }
}

} // namespace objc
