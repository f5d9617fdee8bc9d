#pragma once

#include "objc/runtime.h"

namespace platform::metal {

// Metal's public types are protocols, and the classes behind them are
// private: cls adopts the protocol of that name, so that a selector is found
// under the protocol that declares it.
void adoptProtocol(Class cls, const char *name);

} // namespace platform::metal
