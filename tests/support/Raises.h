#pragma once

#include "frameworks/ObjCRuntime.h"
#include "objc/NSException.h"
#include "testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

// Whether call raises the platform's exception of that name with a reason in
// which the pattern (a regular expression) is found.
template <class Call>
::testing::AssertionResult raises(Call &&call, const std::string &name,
                                  const std::string &reasonPattern) {
  try {
    call();
  } catch (const NSException &exception) {
    if (exception.name() == name &&
        std::regex_search(exception.reason(), std::regex(reasonPattern)))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "raised " << exception.name() << ", reason: " << exception.reason();
  }
  return ::testing::AssertionFailure() << "raised nothing";
}

// Runs call where nothing catches what it raises, as the platform's queues
// run their work.
template <class Call> void uncaught(Call &&call) noexcept { call(); }

// What a platform method raises for what it cannot take.
[[noreturn]] inline void raiseForTheTest() {
  NSException::raise(NSInvalidArgumentException, "raised for the test");
}

// Moves object to a subclass of its class, made for the test under name,
// whose answer to selector (which takes arguments of types A) throws what
// thrower throws.
template <void (*thrower)(), class... A>
void throwOn(id object, const char *name, const char *selector) {
  Class cls = objc_allocateClassPair(object_getClass(object), name, 0);
  auto throwing = +[](id, SEL, A...) { thrower(); };
  class_addMethod(cls, sel_registerName(selector), reinterpret_cast<IMP>(throwing),
                  objc::methodEncoding<void, A...>());
  platform::testing::registerClass(cls);
  object_setClass(object, cls);
}

// The same, raising as a platform method does.
template <class... A> void raiseOn(id object, const char *name, const char *selector) {
  throwOn<&raiseForTheTest, A...>(object, name, selector);
}
