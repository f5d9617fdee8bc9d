#pragma once

// Grand Central Dispatch's C interface: the main queue, dispatch_sync_f,
// dispatch_once_f and the block forms.

#include "Messaging.h"
