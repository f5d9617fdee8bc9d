#pragma once

/* The Objective-C runtime's C API, as far as the projection calls it: its
 * object types and the functions that look up selectors and classes (and
 * name them and their superclasses), make
 * classes at run time, keep associated objects and weak references.
 * Declared after the runtime's public reference for the cross build; on a Mac
 * the SDK's own header is used. */

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct objc_class *Class;
typedef struct objc_object *id;
typedef struct objc_selector *SEL;
typedef struct objc_ivar *Ivar;
/* An implementation is called through a cast to its own signature. */
typedef void (*IMP)(void);

/* Apple silicon's BOOL is the C bool; an Intel Mac's is a signed char. */
#if defined(__aarch64__)
typedef bool BOOL;
#else
typedef signed char BOOL;
#endif
#define YES ((BOOL)1)
#define NO ((BOOL)0)

SEL sel_registerName(const char *name);

Class objc_lookUpClass(const char *name);
Class object_getClass(id object);
const char *object_getClassName(id object);
Class class_getSuperclass(Class cls);

Class objc_allocateClassPair(Class superclass, const char *name, size_t extraBytes);
void objc_registerClassPair(Class cls);
BOOL class_addMethod(Class cls, SEL name, IMP implementation, const char *types);
BOOL class_addIvar(Class cls, const char *name, size_t size, uint8_t alignment, const char *types);
Ivar class_getInstanceVariable(Class cls, const char *name);
ptrdiff_t ivar_getOffset(Ivar ivar);

typedef uintptr_t objc_AssociationPolicy;
enum { OBJC_ASSOCIATION_RETAIN_NONATOMIC = 1 };
void objc_setAssociatedObject(id object, const void *key, id value, objc_AssociationPolicy policy);
id objc_getAssociatedObject(id object, const void *key);

id objc_loadWeak(id *location);
id objc_storeWeak(id *location, id object);

void *objc_autoreleasePoolPush(void);
void objc_autoreleasePoolPop(void *token);

#ifdef __cplusplus
}
#endif
