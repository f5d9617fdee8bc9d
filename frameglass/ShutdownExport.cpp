#include "frameglass.h"

#include "MainThreadHop.h"

void frameglassShutdown(void) { giveUpMainThreadWaits(); }
