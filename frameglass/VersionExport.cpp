#include "frameglass.h"

const char *frameglassVersion(void) { return FRAMEGLASS_VERSION; }
