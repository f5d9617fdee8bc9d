#pragma once

#include "Blocks.h"
#include "ObjCRuntime.h"

#include <cstdint>
#include <utility>

namespace NS {

using Integer = NSInteger;
using UInteger = NSUInteger;
using TimeInterval = double;

class String;

class Object : public objc::Object {
public:
  static Class cls() { return objc::classNamed<"NSObject">(); }
  Object *retain() { return objc::msg<Object *, "retain">(this); }
  void release() { objc::msg<void, "release">(this); }
  Object *autorelease() { return objc::msg<Object *, "autorelease">(this); }
  bool isKindOfClass(Class cls) const { return objc::msg<bool, "isKindOfClass:">(this, cls); }
  bool respondsToSelector(SEL selector) const {
    return objc::msg<bool, "respondsToSelector:">(this, selector);
  }
  bool isEqual(const Object *other) const { return objc::msg<bool, "isEqual:">(this, other); }
  // Key-value observing: the observer, not retained, is sent
  // observeValueForKeyPath:ofObject:change:context: on each change.
  void addObserverForKeyPath(Object *observer, String *keyPath, UInteger options, void *context) {
    objc::msg<void, "addObserver:forKeyPath:options:context:">(this, observer, keyPath, options,
                                                               context);
  }
  void removeObserverForKeyPath(Object *observer, String *keyPath, void *context) {
    objc::msg<void, "removeObserver:forKeyPath:context:">(this, observer, keyPath, context);
  }
};

// An uninitialised instance the caller owns; its initialiser comes next.
template <class T> T *alloc(Class cls) { return objc::msg<T *, "alloc">(cls); }

// alloc and init in one, for the classes whose plain init is their
// initialiser: an owned, initialised instance.
template <class T> objc::Owned<T> make(Class cls) {
  return objc::Owned<T>::adopt(objc::msg<T *, "init">(objc::msg<T *, "alloc">(cls)));
}

// Objects of classes made at run time that own a C++ State behind one
// instance variable: deallocating one deletes its State, whose destructor
// undoes what it set up (observers, entries).
template <class State> State *&stateOf(id self) {
  return objc::instanceState<State>(self, "_state");
}

template <class State> void deallocState(id self, SEL) {
  delete std::exchange(stateOf<State>(self), nullptr);
  objc::sendSuper<void>(self, Object::cls(), objc::selector<"dealloc">());
}

template <class State> objc::ClassBuilder stateOwningClassBuilder(const char *name) {
  objc::ClassBuilder builder(name, Object::cls());
  builder.pointerIvar("_state").method("dealloc", &deallocState<State>);
  return builder;
}

template <class State> Class stateOwningClass(const char *name) {
  return stateOwningClassBuilder<State>(name).registerClass();
}

template <class State> void keyValueChanged(id self, SEL, id, id, id, void *) {
  if (State *state = stateOf<State>(self))
    state->keyValueChanged(objc::as<Object>(self));
}

// The same, whose objects observe keys: each change reaches the State's
// keyValueChanged(Object *owner).
template <class State> Class observingStateOwningClass(const char *name) {
  return stateOwningClassBuilder<State>(name)
      .method("observeValueForKeyPath:ofObject:change:context:", &keyValueChanged<State>)
      .registerClass();
}

// A new object of such a class, owning a new State.
template <class State> objc::Owned<Object> makeStateOwner(Class cls, State *state) {
  auto object = make<Object>(cls);
  stateOf<State>(object->object()) = state;
  return object;
}

class String : public Object {
public:
  static Class cls() { return objc::classNamed<"NSString">(); }
  static String *stringWithUTF8String(const char *text) {
    return objc::msg<String *, "stringWithUTF8String:">(cls(), text);
  }
  const char *UTF8String() const { return objc::msg<const char *, "UTF8String">(this); }
  bool isEqualToString(const String *other) const {
    return objc::msg<bool, "isEqualToString:">(this, other);
  }
};

class UserDefaults : public Object {
public:
  static Class cls() { return objc::classNamed<"NSUserDefaults">(); }
  static UserDefaults *standardUserDefaults() {
    return objc::msg<UserDefaults *, "standardUserDefaults">(cls());
  }
  // nil when the key has no value.
  String *stringForKey(String *key) const {
    return objc::msg<String *, "stringForKey:">(this, key);
  }
};

class Number : public Object {
public:
  static Number *numberWithDouble(double value) {
    return objc::msg<Number *, "numberWithDouble:">(cls(), value);
  }
  double doubleValue() const { return objc::msg<double, "doubleValue">(this); }
  static Class cls() { return objc::classNamed<"NSNumber">(); }
  static Number *numberWithInteger(Integer value) {
    return objc::msg<Number *, "numberWithInteger:">(cls(), value);
  }
  static Number *numberWithBool(bool value) {
    return objc::msg<Number *, "numberWithBool:">(cls(), value);
  }
  Integer integerValue() const { return objc::msg<Integer, "integerValue">(this); }
  bool boolValue() const { return objc::msg<bool, "boolValue">(this); }
};

class Array : public Object {
public:
  UInteger count() const { return objc::msg<UInteger, "count">(this); }
  template <class T = Object> T *objectAtIndex(UInteger index) const {
    return objc::msg<T *, "objectAtIndex:">(this, index);
  }
};

class MutableDictionary : public Object {
public:
  static Class cls() { return objc::classNamed<"NSMutableDictionary">(); }
  static MutableDictionary *dictionary() {
    return objc::msg<MutableDictionary *, "dictionary">(cls());
  }
  template <class T = Object> T *objectForKey(const Object *key) const {
    return objc::msg<T *, "objectForKey:">(this, key);
  }
  void setObjectForKey(Object *object, Object *key) {
    objc::msg<void, "setObject:forKey:">(this, object, key);
  }
  void removeObjectForKey(const Object *key) { objc::msg<void, "removeObjectForKey:">(this, key); }
  UInteger count() const { return objc::msg<UInteger, "count">(this); }
};

class Error : public Object {
public:
  String *localizedDescription() const { return objc::msg<String *, "localizedDescription">(this); }
};

class Thread : public Object {
public:
  static Class cls() { return objc::classNamed<"NSThread">(); }
  static bool isMainThread() { return objc::msg<bool, "isMainThread">(cls()); }
};

class Notification : public Object {
public:
  String *name() const { return objc::msg<String *, "name">(this); }
  Object *object() const { return objc::msg<Object *, "object">(this); }
};

class NotificationCenter : public Object {
public:
  static Class cls() { return objc::classNamed<"NSNotificationCenter">(); }
  static NotificationCenter *defaultCenter() {
    return objc::msg<NotificationCenter *, "defaultCenter">(cls());
  }
  // The observer's block runs on the posting thread when queue is nil. The
  // result is the token removeObserver: takes.
  Object *addObserverForName(String *name, Object *object, Object *queue,
                             objc::BlockLiteral *block) {
    return objc::msg<Object *, "addObserverForName:object:queue:usingBlock:">(this, name, object,
                                                                              queue, block);
  }
  void removeObserver(Object *observer) { objc::msg<void, "removeObserver:">(this, observer); }
};

class Timer : public Object {
public:
  static Class cls() { return objc::classNamed<"NSTimer">(); }
  // Not yet scheduled: a run loop's addTimer:forMode: does that.
  static Timer *timerWithTimeInterval(TimeInterval interval, bool repeats,
                                      objc::BlockLiteral *block) {
    return objc::msg<Timer *, "timerWithTimeInterval:repeats:block:">(cls(), interval, repeats,
                                                                      block);
  }
  void invalidate() { objc::msg<void, "invalidate">(this); }
  bool isValid() const { return objc::msg<bool, "isValid">(this); }
};

class RunLoop : public Object {
public:
  static Class cls() { return objc::classNamed<"NSRunLoop">(); }
  static RunLoop *mainRunLoop() { return objc::msg<RunLoop *, "mainRunLoop">(cls()); }
  void addTimer(Timer *timer, String *mode) {
    objc::msg<void, "addTimer:forMode:">(this, timer, mode);
  }
};

class ProcessInfo : public Object {
public:
  static Class cls() { return objc::classNamed<"NSProcessInfo">(); }
  static ProcessInfo *processInfo() { return objc::msg<ProcessInfo *, "processInfo">(cls()); }
  bool isLowPowerModeEnabled() const { return objc::msg<bool, "isLowPowerModeEnabled">(this); }
};

} // namespace NS

extern "C" {
extern NS::String *const NSProcessInfoPowerStateDidChangeNotification;
// nil where the system has no class of that name.
Class NSClassFromString(NS::String *aClassName);
extern NS::String *const NSDefaultRunLoopMode;
extern NS::String *const NSRunLoopCommonModes;
}
