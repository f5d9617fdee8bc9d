#pragma once

// Message sending, two ways: the platform's entry points, which the caller
// casts to the method's own signature and which jump to the method; or the
// stand-in's lookup, whose result the caller calls with that signature.
// What runs is the same.

#include "objc/runtime.h"

struct objc_super {
  id receiver;
  Class super_class;
};

extern "C" {
// The receiver (or the objc_super) and the selector come first, then the
// method's arguments; a message to nil answers zero.
void objc_msgSend(void);
void objc_msgSendSuper(void);
#if defined(__x86_64__)
// For a method whose result comes back through memory, whose address
// comes first.
void objc_msgSend_stret(void);
void objc_msgSendSuper_stret(void);
#endif
// The method that receiver's class answers selector with; an unknown
// selector raises as the platform does. Never called with nil.
IMP objc_msg_lookup(id receiver, SEL selector);
// The same, starting the search at the superclass named in super.
IMP objc_msg_lookup_super(objc_super *super, SEL selector);
// Notes a message sent through the projection, with its signature in the
// SDK tables' return(arguments) notation, when the runtime log is on.
void objc_standin_recordSend(id receiver, SEL selector, const char *types);
BOOL objc_standin_recordingSends(void);
}
