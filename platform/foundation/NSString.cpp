#include "foundation/NSString.h"

#include "foundation/ImmutableCopy.h"
#include "objc/Methods.h"
#include "objc/NSException.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>

namespace {

// UTF-16 code units in well-formed UTF-8, or nothing: no stray or missing
// continuation bytes, overlong forms, surrogates or values past U+10FFFF.
std::optional<NSUInteger> utf16Length(std::string_view text) {
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  NSUInteger units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra;
    char32_t code;
    if (lead < 0x80) {
      extra = 0;
      code = lead;
    } else if (lead >= 0xc2 && lead < 0xe0) {
      extra = 1;
      code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead < 0xf0) {
      extra = 2;
      code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead < 0xf5) {
      extra = 3;
      code = lead & 0x07;
    } else {
      return std::nullopt;
    }
    if (text.size() - i <= extra)
      return std::nullopt;
    for (std::size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80)
        return std::nullopt;
      code = code << 6 | (next & 0x3f);
    }
    if (code < kSmallest[extra] || code > 0x10ffff || (code >= 0xd800 && code < 0xe000))
      return std::nullopt;
    units += code >= 0x10000 ? 2 : 1;
    i += extra + 1;
  }
  return units;
}

} // namespace

std::shared_ptr<NSString> NSString::stringWithUTF8String(const char *text) {
  if (!text) {
    NSException::raise(NSInvalidArgumentException,
                       "+[NSString stringWithUTF8String:]: NULL cString");
  }
  std::string bytes(text);
  if (!utf16Length(bytes))
    return nullptr;
  return alloc<NSString>(std::move(bytes));
}

NSUInteger NSString::length() const { return utf16Length(text_).value_or(0); }

bool NSString::isEqualToString(const std::shared_ptr<NSString> &other) const {
  return other && other->text_ == text_;
}

bool NSString::isEqual(const NSObjectRef &other) const {
  return isEqualToString(objc_cast<NSString>(other));
}

NSUInteger NSString::hash() const { return std::hash<std::string>{}(text_); }

namespace platform {

std::string stringFromObject(id string) {
  if (!string)
    return {};
  auto object = objectArgument<NSString>(string);
  return object ? object->string() : std::string();
}

// The stand-in's C++ side keeps an absent string as an empty one.
id objectFromString(const std::string &string) {
  if (string.empty())
    return nullptr;
  return returnedObject(alloc<NSString>(string).get());
}

id constantString(const std::string &text) {
  auto string = alloc<NSString>(text);
  string->retain();
  return string->objcObject();
}

} // namespace platform

NS_IMPLEMENT_CLASS(NSString, NSObject) {
  using namespace platform;
  classMethod<&NSString::stringWithUTF8String>(cls, "stringWithUTF8String:");
  method<&NSString::UTF8String>(cls, "UTF8String");
  method<&NSString::length>(cls, "length");
  method<&NSString::isEqualToString>(cls, "isEqualToString:");
  method<&NSString::isEqual>(cls, "isEqual:");
  method<&NSString::hash>(cls, "hash");
  rawMethod<&copyImmutable>(cls, "copy");
}

// The platform's C function, as the libraries call it: nil for nil, for an
// object that is no string and for a name no class has on this system.
extern "C" Class NSClassFromString(id aClassName) {
  auto name = objc_cast<NSString>(NSObject::fromObject(aClassName));
  return name ? objc_lookUpClass(name->UTF8String()) : nullptr;
}
