#include "objc/NSException.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

void NSException::raise(std::string name, std::string reason) {
  throw NSException(std::move(name), std::move(reason));
}

namespace {
std::terminate_handler reportOther = nullptr;

[[noreturn]] void reportUncaught() {
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const NSException &exception) {
      std::fprintf(stderr, "*** Terminating app due to uncaught exception '%s', reason: '%s'\n",
                   exception.name().c_str(), exception.reason().c_str());
      std::abort();
    } catch (...) {
    }
  }
  if (reportOther)
    reportOther();
  std::abort();
}

[[maybe_unused]] const bool reportsUncaught = [] {
  reportOther = std::set_terminate(&reportUncaught);
  return true;
}();
} // namespace
