#pragma once

// Message sending. The stand-in looks a method up and the caller calls it
// with the method's own signature, where the platform's objc_msgSend jumps
// there directly; what runs is the same.

#include "objc/runtime.h"

struct objc_super {
  id receiver;
  Class super_class;
};

extern "C" {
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
