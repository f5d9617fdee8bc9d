#include "buttonbridge.h"

#include "ExportReason.h"

const char *buttonbridgeLastError(void) { return lastReason(); }
