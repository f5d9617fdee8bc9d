#pragma once

// The runtime's type encodings, worked out from C++ types at compile time:
// what class_addMethod is told of a method, and what the stand-in's log
// records of a message.

#include <cstddef>
#include <type_traits>

struct CGPoint;
struct CGSize;
struct CGRect;
struct CATransform3D;
struct MTLClearColor;
struct MTLScissorRect;
struct MTLSize;

namespace objc {

struct BlockLiteral;

template <std::size_t N> struct FixedString {
  char text[N]{};
  constexpr FixedString() = default;
  constexpr FixedString(const char (&string)[N]) {
    for (std::size_t i = 0; i < N; ++i)
      text[i] = string[i];
  }
  static constexpr std::size_t length = N - 1;
};

// A structure of the caller's own names its encoding in a static member
// objcEncoding.
template <class T>
concept HasOwnEncoding = requires {
  T::objcEncoding;
};

template <class T> constexpr auto encodingOf() {
  using U = std::remove_cv_t<T>;
  if constexpr (HasOwnEncoding<U>)
    return U::objcEncoding;
  else if constexpr (std::is_void_v<U>)
    return FixedString("v");
  else if constexpr (std::is_same_v<U, bool>)
    return FixedString("B");
  else if constexpr (std::is_same_v<U, float>)
    return FixedString("f");
  else if constexpr (std::is_same_v<U, double>)
    return FixedString("d");
  else if constexpr (std::is_same_v<U, CGPoint>)
    return FixedString("{CGPoint=dd}");
  else if constexpr (std::is_same_v<U, CGSize>)
    return FixedString("{CGSize=dd}");
  else if constexpr (std::is_same_v<U, CGRect>)
    return FixedString("{CGRect={CGPoint=dd}{CGSize=dd}}");
  else if constexpr (std::is_same_v<U, CATransform3D>)
    return FixedString("{CATransform3D=dddddddddddddddd}");
  else if constexpr (std::is_same_v<U, MTLClearColor>)
    return FixedString("{MTLClearColor=dddd}");
  else if constexpr (std::is_same_v<U, MTLScissorRect>)
    return FixedString("{MTLScissorRect=QQQQ}");
  else if constexpr (std::is_same_v<U, MTLSize>)
    return FixedString("{MTLSize=QQQ}");
  else if constexpr (std::is_same_v<U, Class>)
    return FixedString("#");
  else if constexpr (std::is_same_v<U, SEL>)
    return FixedString(":");
  else if constexpr (std::is_same_v<U, BlockLiteral *>)
    return FixedString("@?");
  // Pointers to classes are the projection's object wrappers, complete or
  // not where they are named.
  else if constexpr (std::is_pointer_v<U> && std::is_class_v<std::remove_pointer_t<U>>)
    return FixedString("@");
  else if constexpr (std::is_pointer_v<U>)
    return FixedString("^v");
  else if constexpr (std::is_enum_v<U>)
    return encodingOf<std::underlying_type_t<U>>();
  else {
    static_assert(std::is_integral_v<U>, "no encoding for this type");
    constexpr bool isSigned = std::is_signed_v<U>;
    if constexpr (sizeof(U) == 1 && isSigned)
      return FixedString("c");
    else if constexpr (sizeof(U) == 1)
      return FixedString("C");
    else if constexpr (sizeof(U) == 2 && isSigned)
      return FixedString("s");
    else if constexpr (sizeof(U) == 2)
      return FixedString("S");
    else if constexpr (sizeof(U) == 4 && isSigned)
      return FixedString("i");
    else if constexpr (sizeof(U) == 4)
      return FixedString("I");
    else if constexpr (isSigned)
      return FixedString("q");
    else
      return FixedString("Q");
  }
}

template <class R, class... A> struct MethodEncoding {
  // The result, then the receiver and the selector ("@:"), then each argument.
  static constexpr std::size_t head = decltype(encodingOf<R>())::length + 2;
  static constexpr std::size_t length = (head + ... + decltype(encodingOf<A>())::length);
  static constexpr auto text = [] {
    FixedString<length + 1> result;
    std::size_t at = 0;
    auto append = [&](const auto &part) {
      for (std::size_t i = 0; i < std::remove_cvref_t<decltype(part)>::length; ++i)
        result.text[at++] = part.text[i];
    };
    append(encodingOf<R>());
    append(FixedString("@:"));
    (append(encodingOf<A>()), ...);
    return result;
  }();
};

// "v@:{CGRect={CGPoint=dd}{CGSize=dd}}B" for void f(id, SEL, CGRect, bool).
template <class R, class... A> constexpr const char *methodEncoding() {
  return MethodEncoding<R, A...>::text.text;
}

} // namespace objc
