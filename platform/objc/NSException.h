#pragma once

#include <string>

// Exception names the stand-in raises, as the platform names them.
inline constexpr char NSInvalidArgumentException[] = "NSInvalidArgumentException";
inline constexpr char NSRangeException[] = "NSRangeException";
inline constexpr char CALayerInvalidGeometry[] = "CALayerInvalidGeometry";

// What the platform raises. As with the modern Objective-C runtime, a raised
// exception unwinds as a C++ exception, so `catch (...)` catches it; one that
// nothing catches ends the process with the platform's report of its name and
// reason. Nothing sends it messages, so it is a plain C++ value rather than
// an object of the runtime.
class NSException {
public:
  [[noreturn]] static void raise(std::string name, std::string reason);

  const std::string &name() const { return name_; }
  const std::string &reason() const { return reason_; }

private:
  NSException(std::string name, std::string reason)
      : name_(std::move(name)), reason_(std::move(reason)) {}

  std::string name_;
  std::string reason_;
};
