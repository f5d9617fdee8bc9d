#include "buttonbridge.h"

#include "MainThreadHop.h"

void buttonbridgeShutdown(void) { giveUpMainThreadWaits(); }
