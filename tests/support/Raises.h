#pragma once

#include "objc/NSException.h"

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
