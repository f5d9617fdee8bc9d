#pragma once

// Type encodings of the ABI types the stand-in's methods take and return,
// as the platform's compiler writes them for class_addMethod.

#include "objc/runtime.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

struct CGPoint;
struct CGSize;
struct CGRect;
struct CATransform3D;
struct CAFrameRateRange;
struct MTLClearColor;
struct MTLScissorRect;
struct MTLSize;
struct NSOperatingSystemVersion;

namespace platform {

// A block argument in a method signature.
struct BlockArgument;

template <class T> struct Encoding;
template <> struct Encoding<void> {
  static std::string get() { return "v"; }
};
template <> struct Encoding<id> {
  static std::string get() { return "@"; }
};
template <> struct Encoding<Class> {
  static std::string get() { return "#"; }
};
template <> struct Encoding<SEL> {
  static std::string get() { return ":"; }
};
template <> struct Encoding<BlockArgument *> {
  static std::string get() { return "@?"; }
};
template <> struct Encoding<bool> {
  static std::string get() { return "B"; }
};
template <> struct Encoding<float> {
  static std::string get() { return "f"; }
};
template <> struct Encoding<double> {
  static std::string get() { return "d"; }
};
template <> struct Encoding<CGPoint> {
  static std::string get() { return "{CGPoint=dd}"; }
};
template <> struct Encoding<CGSize> {
  static std::string get() { return "{CGSize=dd}"; }
};
template <> struct Encoding<CGRect> {
  static std::string get() { return "{CGRect={CGPoint=dd}{CGSize=dd}}"; }
};
template <> struct Encoding<CATransform3D> {
  static std::string get() { return "{CATransform3D=dddddddddddddddd}"; }
};
template <> struct Encoding<CAFrameRateRange> {
  static std::string get() { return "{CAFrameRateRange=fff}"; }
};
template <> struct Encoding<MTLClearColor> {
  static std::string get() { return "{MTLClearColor=dddd}"; }
};
template <> struct Encoding<MTLScissorRect> {
  static std::string get() { return "{MTLScissorRect=QQQQ}"; }
};
template <> struct Encoding<MTLSize> {
  static std::string get() { return "{MTLSize=QQQ}"; }
};
template <> struct Encoding<NSOperatingSystemVersion> {
  static std::string get() { return "{NSOperatingSystemVersion=qqq}"; }
};

// Integers and enumerations by size and sign; other pointers as untyped.
template <class T> struct Encoding {
  static std::string get() {
    if constexpr (std::is_enum_v<T>) {
      return Encoding<std::underlying_type_t<T>>::get();
    } else if constexpr (std::is_pointer_v<T>) {
      return "^v";
    } else {
      static_assert(std::is_integral_v<T>, "no encoding for this type");
      constexpr bool isSigned = std::is_signed_v<T>;
      switch (sizeof(T)) {
      case 1:
        return isSigned ? "c" : "C";
      case 2:
        return isSigned ? "s" : "S";
      case 4:
        return isSigned ? "i" : "I";
      default:
        return isSigned ? "q" : "Q";
      }
    }
  }
};

template <class R, class... A> std::string methodEncoding() {
  return Encoding<R>::get() + "@:" + (std::string() + ... + Encoding<A>::get());
}

// An encoding in the SDK tables' notation, return(arguments), without the
// receiver and selector: "v@:{CGRect=...}B" is "void(CGRect,bool)".
std::string tableNotation(const char *encoding);

// The size of a method's result when it is a structure, 0 for any other
// result: "{CGRect={CGPoint=dd}{CGSize=dd}}@:" is 32.
std::size_t structResultSize(const char *encoding);

} // namespace platform
