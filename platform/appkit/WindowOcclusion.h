#pragma once

#include <memory>
#include <vector>

class NSScreen;
class NSWindow;

namespace platform {

// Something that decides what shows of each window changed (order, frame,
// opacity, alpha, style): the window server reports occlusion again once the
// main thread has finished its current work.
void windowGeometryChanged();

// Whether the window server composites the window now, whatever the
// application was last told: on screen, not minimised and some part of it
// not covered by opaque windows in front.
bool isWindowComposited(const NSWindow &window);

// Works out every window's occlusion state and posts the change
// notification for each window whose state changed.
void updateOcclusionStates();

// The on-screen windows a screen shows, front to back: a full-screen window
// has the screen, its Space, to itself and those of its child windows that
// join full screen (FullScreenAuxiliary, or CanJoinAllSpaces).
std::vector<std::shared_ptr<NSWindow>> windowsShownOn(const NSScreen &screen);

} // namespace platform
