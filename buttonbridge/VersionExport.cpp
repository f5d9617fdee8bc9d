#include "buttonbridge.h"

const char *buttonbridgeVersion(void) { return BUTTONBRIDGE_VERSION; }
