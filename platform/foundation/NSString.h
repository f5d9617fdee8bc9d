#pragma once

#include "foundation/CGGeometry.h"
#include "objc/NSObject.h"

#include <memory>
#include <string>

// Immutable text, kept as UTF-8.
class NSString : public NSObject {
  NS_CLASS(NSString, NSObject)

public:
  explicit NSString(std::string text) : text_(std::move(text)) {}

  // Nil for bytes that are not UTF-8; a null pointer raises, as on the
  // platform.
  static std::shared_ptr<NSString> stringWithUTF8String(const char *text);

  const char *UTF8String() const { return text_.c_str(); }
  const std::string &string() const { return text_; }
  // In UTF-16 code units, as the platform counts.
  NSUInteger length() const;

  bool isEqualToString(const std::shared_ptr<NSString> &other) const;
  bool isEqual(const NSObjectRef &other) const;
  NSUInteger hash() const;

private:
  std::string text_;
};

namespace platform {
// An object that lives as long as the process, for the platform's string
// constants.
id constantString(const std::string &text);
} // namespace platform
