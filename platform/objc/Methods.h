#pragma once

// How the stand-in's C++ classes answer messages: each method is registered
// under its selector with an implementation that turns the message's ABI
// arguments into the C++ method's and its result back.

#include "foundation/NSDate.h"
#include "objc/AutoreleasePool.h"
#include "objc/BlockLayout.h"
#include "objc/Encoding.h"
#include "objc/NSObject.h"
#include "objc/WidenedArgument.h"
#include "objc/message.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

[[noreturn]] void wrongArgumentClass(id object, Class expected);

// Returned objects are autoreleased, as the platform returns objects the
// caller does not own.
inline id returnedObject(NSObject *object) {
  if (!object)
    return nullptr;
  object->retain();
  object->autorelease();
  return object->objcObject();
}

template <class T> std::shared_ptr<T> objectArgument(id object) {
  auto strong = NSObject::fromObject(object);
  if (!strong)
    return nullptr;
  auto typed = objc_cast<T>(strong);
  if (!typed)
    wrongArgumentClass(object, T::classObject());
  return typed;
}

std::string stringFromObject(id string);
id objectFromString(const std::string &string);
NSDate dateFromObject(id date);
id objectFromDate(NSDate date);
id arrayOfObjects(const std::vector<NSObjectRef> &objects);

// Scalars, enumerations and structures pass as they are.
template <class T> struct Bridge {
  using ABI = T;
  static T in(ABI value) { return value; }
  static ABI out(T value) { return value; }
};

template <> struct Bridge<void> { using ABI = void; };

template <class T> struct Bridge<const T &> : Bridge<T> {};

template <class T> struct Bridge<std::shared_ptr<T>> {
  using ABI = id;
  static std::shared_ptr<T> in(id object) { return objectArgument<T>(object); }
  static id out(const std::shared_ptr<T> &object) {
    return returnedObject(const_cast<std::remove_const_t<T> *>(object.get()));
  }
};
template <class T> struct Bridge<const std::shared_ptr<T> &> : Bridge<std::shared_ptr<T>> {};

template <class T> struct Bridge<const std::vector<std::shared_ptr<T>> &> {
  using ABI = id;
  static id out(const std::vector<std::shared_ptr<T>> &objects) {
    return arrayOfObjects(std::vector<NSObjectRef>(objects.begin(), objects.end()));
  }
};
template <class T>
struct Bridge<std::vector<std::shared_ptr<T>>> : Bridge<const std::vector<std::shared_ptr<T>> &> {};

// Dates travel as the platform's NSDate objects.
template <> struct Bridge<NSDate> {
  using ABI = id;
  static NSDate in(id date) { return dateFromObject(date); }
  static id out(NSDate date) { return objectFromDate(date); }
};

template <> struct Bridge<std::string> {
  using ABI = id;
  static std::string in(id string) { return stringFromObject(string); }
  static id out(const std::string &string) { return objectFromString(string); }
};
template <> struct Bridge<const std::string &> : Bridge<std::string> {};

// An object passed down to a block, which the caller keeps alive.
template <class T> struct Bridge<T &> {
  static_assert(std::is_base_of_v<NSObject, T>);
  using ABI = id;
  static id out(T &object) { return object.objcObject(); }
};

// A block argument becomes a C++ callable holding a copy of the block.
template <class R, class... A> struct Bridge<std::function<R(A...)>> {
  using ABI = BlockArgument *;
  static std::function<R(A...)> in(BlockArgument *block);
};
template <class R, class... A>
struct Bridge<const std::function<R(A...)> &> : Bridge<std::function<R(A...)>> {};

class BlockReference {
public:
  explicit BlockReference(BlockArgument *block);
  ~BlockReference();
  BlockReference(const BlockReference &) = delete;
  BlockReference &operator=(const BlockReference &) = delete;
  BlockLiteral *literal() const { return block_; }

private:
  BlockLiteral *block_;
};

template <class R, class... A>
std::function<R(A...)> Bridge<std::function<R(A...)>>::in(BlockArgument *block) {
  if (!block)
    return nullptr;
  auto reference = std::make_shared<BlockReference>(block);
  return [reference](A... arguments) -> R {
    BlockLiteral *literal = reference->literal();
    using Invoke =
        typename Bridge<R>::ABI (*)(BlockLiteral *, WidenedArgument<typename Bridge<A>::ABI>...);
    auto invoke = reinterpret_cast<Invoke>(literal->invoke);
    if constexpr (std::is_void_v<R>)
      invoke(literal, Bridge<A>::out(std::forward<A>(arguments))...);
    else
      return Bridge<R>::in(invoke(literal, Bridge<A>::out(std::forward<A>(arguments))...));
  };
}

template <class T> T *selfAs(id self) { return static_cast<T *>(static_cast<NSObject *>(self)); }

template <class Signature> struct MemberFunction;
template <class R, class C, class... A> struct MemberFunction<R (C::*)(A...)> {
  using Result = R;
  using Object = C;
  template <auto M>
  static typename Bridge<R>::ABI call(id self, SEL, typename Bridge<A>::ABI... a) {
    C *object = selfAs<C>(self);
    if constexpr (std::is_void_v<R>)
      (object->*M)(Bridge<A>::in(a)...);
    else
      return Bridge<R>::out((object->*M)(Bridge<A>::in(a)...));
  }
  static std::string types() {
    return methodEncoding<typename Bridge<R>::ABI, typename Bridge<A>::ABI...>();
  }
};
template <class R, class C, class... A>
struct MemberFunction<R (C::*)(A...) const> : MemberFunction<R (C::*)(A...)> {
  template <auto M>
  static typename Bridge<R>::ABI call(id self, SEL, typename Bridge<A>::ABI... a) {
    const C *object = selfAs<C>(self);
    if constexpr (std::is_void_v<R>)
      (object->*M)(Bridge<A>::in(a)...);
    else
      return Bridge<R>::out((object->*M)(Bridge<A>::in(a)...));
  }
};

template <class Signature> struct FreeFunction;
template <class R, class... A> struct FreeFunction<R (*)(A...)> {
  template <auto F> static typename Bridge<R>::ABI call(id, SEL, typename Bridge<A>::ABI... a) {
    if constexpr (std::is_void_v<R>)
      F(Bridge<A>::in(a)...);
    else
      return Bridge<R>::out(F(Bridge<A>::in(a)...));
  }
  static std::string types() {
    return methodEncoding<typename Bridge<R>::ABI, typename Bridge<A>::ABI...>();
  }
};

// An implementation written against the ABI directly: R f(id self, SEL, A...).
template <class Signature> struct RawFunction;
template <class R, class... A> struct RawFunction<R (*)(id, SEL, A...)> {
  static std::string types() { return methodEncoding<R, A...>(); }
};

// An instance method answered by a C++ member function (virtual ones reach
// the C++ subclass's override).
template <auto M> void method(Class cls, const char *selector) {
  using F = MemberFunction<decltype(M)>;
  addStandInMethod(cls, selector, reinterpret_cast<IMP>(&F::template call<M>), F::types().c_str());
}

// A class method answered by a static member function.
template <auto F> void classMethod(Class cls, const char *selector) {
  using G = FreeFunction<decltype(F)>;
  addStandInMethod(object_getClass(reinterpret_cast<id>(cls)), selector,
                   reinterpret_cast<IMP>(&G::template call<F>), G::types().c_str());
}

template <auto F> void rawMethod(Class cls, const char *selector) {
  addStandInMethod(cls, selector, reinterpret_cast<IMP>(F),
                   RawFunction<decltype(F)>::types().c_str());
}
template <auto F> void rawClassMethod(Class cls, const char *selector) {
  rawMethod<F>(object_getClass(reinterpret_cast<id>(cls)), selector);
}

// An initialiser: it consumes the receiver that +alloc returned and returns
// an owned object, the receiver itself or nil.
template <auto M> void initMethod(Class cls, const char *selector);

template <class Signature> struct Initialiser;
template <class R, class C, class... A> struct Initialiser<R (C::*)(A...)> {
  template <auto M> static id call(id self, SEL, typename Bridge<A>::ABI... a) {
    C *object = selfAs<C>(self);
    auto result = (object->*M)(Bridge<A>::in(a)...);
    id initialised = result ? result->objcObject() : nullptr;
    if (initialised != self) {
      if (initialised)
        result->retain();
      object->release();
    }
    return initialised;
  }
  static std::string types() { return methodEncoding<id, typename Bridge<A>::ABI...>(); }
};

template <auto M> void initMethod(Class cls, const char *selector) {
  using F = Initialiser<decltype(M)>;
  addStandInMethod(cls, selector, reinterpret_cast<IMP>(&F::template call<M>), F::types().c_str());
}

// A method of the new or copy family: the caller owns what it returns.
template <class Signature> struct OwnedResult;
template <class R, class C, class... A> struct OwnedResult<R (C::*)(A...)> {
  template <auto M> static id call(id self, SEL, typename Bridge<A>::ABI... a) {
    auto result = (selfAs<C>(self)->*M)(Bridge<A>::in(a)...);
    if (!result)
      return nullptr;
    result->retain();
    return result->objcObject();
  }
  static std::string types() { return methodEncoding<id, typename Bridge<A>::ABI...>(); }
};
template <class R, class C, class... A>
struct OwnedResult<R (C::*)(A...) const> : OwnedResult<R (C::*)(A...)> {};

template <auto M> void ownedMethod(Class cls, const char *selector) {
  using F = OwnedResult<decltype(M)>;
  addStandInMethod(cls, selector, reinterpret_cast<IMP>(&F::template call<M>), F::types().c_str());
}

// Sends a message from the stand-in itself, where the platform calls a
// method a subclass may override (layout, mouseDown:, dealloc).
template <class R = void, class... A> R sendMessage(id receiver, const char *selector, A... args) {
  SEL sel = sel_registerName(selector);
  IMP imp = objc_msg_lookup(receiver, sel);
  return reinterpret_cast<R (*)(id, SEL, WidenedArgument<A>...)>(imp)(receiver, sel, args...);
}
template <class R = void, class... A>
R sendMessage(NSObject &receiver, const char *selector, A... args) {
  return sendMessage<R>(receiver.objcObject(), selector, args...);
}

} // namespace platform
