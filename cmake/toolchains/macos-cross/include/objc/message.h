#pragma once

/* The runtime's messaging entry points. Each is called through a cast to the
 * method's own signature; they are declared without arguments so that no
 * call goes through an assumed one. Declared after the runtime's public
 * reference for the cross build; on a Mac the SDK's own header is used. */

#include <objc/runtime.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The receiver and the class whose superclass answers a message to super. */
struct objc_super {
  id receiver;
  Class super_class;
};

void objc_msgSend(void);
void objc_msgSendSuper(void);
/* Intel Macs only: a structure result larger than two registers comes back
 * through memory the caller passes. Apple silicon has no such entry point. */
#if defined(__x86_64__)
void objc_msgSend_stret(void);
void objc_msgSendSuper_stret(void);
#endif

#ifdef __cplusplus
}
#endif
