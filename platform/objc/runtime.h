#pragma once

// The object runtime's C interface, as the platform declares it: classes and
// metaclasses, selectors, methods, instance variables, protocols, weak
// references. Messages are sent through objc/message.h.

#include <cstddef>
#include <cstdint>

struct objc_class;
struct objc_object;
struct objc_selector;
struct objc_method;
struct objc_ivar;

using Class = objc_class *;
using id = objc_object *;
using SEL = const objc_selector *;
using IMP = void (*)();
using Method = objc_method *;
using Ivar = objc_ivar *;
// Protocols are objects, as on the platform.
using Protocol = objc_object;
using BOOL = bool;

// Every object starts with its class; C++-made objects of the stand-in keep
// theirs in the same place.
struct objc_object {
  Class isa = nullptr;
};

extern "C" {

Class objc_getClass(const char *name);
Class objc_lookUpClass(const char *name);
Class objc_getMetaClass(const char *name);
Class objc_allocateClassPair(Class superclass, const char *name, std::size_t extraBytes);
void objc_registerClassPair(Class cls);

const char *class_getName(Class cls);
Class class_getSuperclass(Class cls);
BOOL class_isMetaClass(Class cls);
std::size_t class_getInstanceSize(Class cls);
BOOL class_addMethod(Class cls, SEL name, IMP imp, const char *types);
IMP class_replaceMethod(Class cls, SEL name, IMP imp, const char *types);
Method class_getInstanceMethod(Class cls, SEL name);
Method class_getClassMethod(Class cls, SEL name);
IMP class_getMethodImplementation(Class cls, SEL name);
BOOL class_respondsToSelector(Class cls, SEL name);
BOOL class_addIvar(Class cls, const char *name, std::size_t size, std::uint8_t alignment,
                   const char *types);
Ivar class_getInstanceVariable(Class cls, const char *name);
BOOL class_addProtocol(Class cls, Protocol *protocol);
BOOL class_conformsToProtocol(Class cls, Protocol *protocol);
Protocol **class_copyProtocolList(Class cls, unsigned int *count);

Protocol *objc_getProtocol(const char *name);
Protocol *objc_allocateProtocol(const char *name);
void objc_registerProtocol(Protocol *protocol);
const char *protocol_getName(Protocol *protocol);
// Only while the protocol is being made, before objc_registerProtocol.
void protocol_addProtocol(Protocol *protocol, Protocol *addition);
BOOL protocol_conformsToProtocol(Protocol *protocol, Protocol *other);
Protocol **protocol_copyProtocolList(Protocol *protocol, unsigned int *count);

IMP method_getImplementation(Method method);
const char *method_getTypeEncoding(Method method);
SEL method_getName(Method method);

std::ptrdiff_t ivar_getOffset(Ivar ivar);
const char *ivar_getName(Ivar ivar);

Class object_getClass(id object);
Class object_setClass(id object, Class cls);
const char *object_getClassName(id object);

SEL sel_registerName(const char *name);
SEL sel_getUid(const char *name);
const char *sel_getName(SEL selector);

// Values an object carries by key. Copying policies keep the value itself
// here, retained.
enum objc_AssociationPolicy : std::uintptr_t {
  OBJC_ASSOCIATION_ASSIGN = 0,
  OBJC_ASSOCIATION_RETAIN_NONATOMIC = 1,
  OBJC_ASSOCIATION_COPY_NONATOMIC = 3,
  OBJC_ASSOCIATION_RETAIN = 01401,
  OBJC_ASSOCIATION_COPY = 01403,
};
void objc_setAssociatedObject(id object, const void *key, id value, objc_AssociationPolicy policy);
id objc_getAssociatedObject(id object, const void *key);
void objc_removeAssociatedObjects(id object);

// Weak references: the location reads nil once the object has begun to be
// deallocated.
id objc_storeWeak(id *location, id object);
id objc_loadWeak(id *location);

// The thread's autorelease pools as the runtime's C API gives them: push
// answers a token that pop takes back, releasing what was autoreleased since.
void *objc_autoreleasePoolPush(void);
void objc_autoreleasePoolPop(void *token);
}
