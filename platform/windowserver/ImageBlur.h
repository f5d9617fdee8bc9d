#pragma once

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// Blurs an ARGB32 image surface in place: three box blurs in each direction,
// which come close to a Gaussian of the given radius (pixels). Beyond the
// edges the image counts as transparent.
void blurImage(cairo_surface_t *image, double radius);

} // namespace platform
