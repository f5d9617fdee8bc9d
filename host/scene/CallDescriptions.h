#pragma once

#include "SceneExports.h"

#include <span>
#include <string>

class NSWindow;

// What a call of target changed on the window it is about, as the host sees
// it; read on the main thread after the call has run.
std::string describeCall(const SceneExport &target, const NSWindow &window,
                         std::span<const ArgumentValue> arguments);
