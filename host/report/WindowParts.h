#pragma once

#include "foundation/CGGeometry.h"

#include <memory>
#include <vector>

class CAMetalLayer;
class NSGlassEffectView;
class NSVisualEffectView;
class NSView;
class NSWindow;
class WKWebView;

// The parts of a window the host looks at, found as the platform shows
// them. Main thread only.

// A direct subview carrying the identifier, as the libraries tag theirs.
std::shared_ptr<NSView> findTaggedSubview(const std::shared_ptr<NSView> &view,
                                          const char *identifier);
// The holes of a drag strip, each from its superview's top-left corner, as
// the strip keeps them behind its instance variable: a plain array of
// doubles, the count and then x, y, width, height of each.
std::vector<NSRect> dragExclusionsOf(NSView &strip);
std::shared_ptr<WKWebView> findWebView(const std::shared_ptr<NSView> &view);
// The content view's vibrancy backdrop: the libraries' own, or the one that
// stands in for glass on a system without it.
std::shared_ptr<NSVisualEffectView> findBackdrop(const std::shared_ptr<NSView> &content);
// The system's glass among the content view's direct subviews.
std::shared_ptr<NSGlassEffectView> findGlass(const std::shared_ptr<NSView> &content);

// Where the content view's backdrop (vibrancy or glass) shows, as the mask
// on its layer leaves it: each region from the backdrop's top-left corner, y
// growing downwards. Empty when the backdrop shows everywhere or there is
// none.
std::vector<NSRect> backdropRegionsOf(const std::shared_ptr<NSView> &content);

// The glow's overlay: a child window whose content shows a Metal layer.
std::shared_ptr<NSWindow> findGlowOverlay(const NSWindow &window);
std::shared_ptr<CAMetalLayer> findMetalLayer(const NSWindow &overlay);
