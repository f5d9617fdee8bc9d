#pragma once

#include "objc/runtime.h"

namespace platform {
// Releases what the object carries; done as it is deallocated.
void removeAssociations(id object);
} // namespace platform
