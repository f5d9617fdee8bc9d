#include "frameglass.h"

#include "ExportReason.h"

const char *frameglassLastError(void) { return lastReason(); }
