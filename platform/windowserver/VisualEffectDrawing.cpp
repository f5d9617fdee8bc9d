#include "appkit/NSVisualEffectView.h"
#include "appkit/NSWindow.h"
#include "windowserver/BackdropDrawing.h"
#include "windowserver/DrawnKinds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {
// How far what lies behind is smeared, in points.
constexpr double kBackdropBlurRadius = 20;
// Each material's colour and opacity over what lies behind, in the light
// and the dark appearance.
struct MaterialColors {
  std::array<double, 4> light, dark;
};

MaterialColors materialColors(NSVisualEffectMaterial material) {
  switch (material) {
  case NSVisualEffectMaterialMenu:
  case NSVisualEffectMaterialPopover:
    return {{{0.93, 0.93, 0.94, 0.62}}, {{0.17, 0.17, 0.18, 0.62}}};
  case NSVisualEffectMaterialSidebar:
  case NSVisualEffectMaterialUnderWindowBackground:
    return {{{0.88, 0.89, 0.91, 0.55}}, {{0.14, 0.14, 0.16, 0.55}}};
  case NSVisualEffectMaterialHUDWindow:
  case NSVisualEffectMaterialFullScreenUI:
    return {{{0.16, 0.16, 0.17, 0.70}}, {{0.07, 0.07, 0.08, 0.78}}};
  default:
    return {{{0.95, 0.95, 0.95, 0.68}}, {{0.20, 0.20, 0.21, 0.68}}};
  }
}

// Whether the material is drawn live: always when active, and when it follows
// the window, while the window is key.
bool drawsActive(const NSVisualEffectView &effect, const NSWindow &window) {
  switch (effect.state()) {
  case NSVisualEffectStateActive:
    return true;
  case NSVisualEffectStateFollowsWindowActiveState:
    return window.isKeyWindow();
  default:
    return false;
  }
}

} // namespace

// Behind-window blending shows what lies behind the window, blurred, under
// the material's colour; within the window the stand-in shows the colour
// alone, and so does an inactive material, flat, as AppKit draws it in a
// window that is not key. For the window's shape the view is solid.
void drawVisualEffectView(const DrawingContext &context, const NSView &view) {
  auto &effect = static_cast<const NSVisualEffectView &>(view);
  NSRect bounds = view.bounds();
  MaterialColors colors = materialColors(effect.material());
  auto [red, green, blue, alpha] = drawsDark(context) ? colors.dark : colors.light;
  if (!context.behind || !drawsActive(effect, context.window))
    alpha = 1;
  else if (effect.blendingMode() == NSVisualEffectBlendingModeBehindWindow)
    drawBlurredBackdrop(context, view, bounds, kBackdropBlurRadius, 0);
  cairo_rectangle(context.cr, bounds.origin.x, bounds.origin.y, bounds.size.width,
                  bounds.size.height);
  cairo_set_source_rgba(context.cr, red, green, blue, alpha);
  cairo_fill(context.cr);
}

} // namespace platform
