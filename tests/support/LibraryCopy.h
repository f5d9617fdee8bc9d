#pragma once

#include "SharedLibrary.h"

// A library loaded a second time from another path: a second image in the
// process with its own code and state, over the one platform. Loaded for the
// rest of the process, as the first copy is.
SharedLibrary &loadLibraryCopy(const char *path);
