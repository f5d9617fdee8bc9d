#ifndef FRAMEGLASS_H
#define FRAMEGLASS_H

/* Window appearance for a desktop runtime's macOS windows. `window` is the
 * runtime's NSWindow pointer; the runtime keeps the window alive during a call. */

#include <stdbool.h>
#include <stdint.h>

#if defined(FRAMEGLASS_BUILDING)
#define FRAMEGLASS_EXPORT __attribute__((visibility("default")))
#else
#define FRAMEGLASS_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Switches the window's shadow on and has it recomputed from the window's shape.
 * Returns true; false for a null handle or an object that is not a window.
 * Any thread; blocks until the main thread has done the work.
 * Takes no other arguments. */
FRAMEGLASS_EXPORT bool ensureWindowShadow(void *window);

/* Rounds the content view's corners by `radius` points and clips the content to them,
 * then has the shadow recomputed.
 * Returns true; false for a null handle, an object that is not a window, or a window
 * without a content view (nothing changes then).
 * Any thread; blocks until the main thread has done the work.
 * `radius` reaches the layer as given: 0 gives square corners, negative or NaN is not
 * rejected. */
FRAMEGLASS_EXPORT bool setWindowCornerRadius(void *window, double radius);

/* Sets the smallest content size, in points, the window can be resized to; the window
 * itself is not resized.
 * Returns true; false for a null handle or an object that is not a window.
 * Any thread; blocks until the main thread has done the work.
 * A width or height that is not greater than 0, NaN included, counts as 0. */
FRAMEGLASS_EXPORT bool setWindowContentMinSize(void *window, double width, double height);

/* Zooms the window as a click on its zoom button would.
 * Returns true, whether or not the frame changed; false for a null handle or an object
 * that is not a window.
 * Any thread; blocks until the main thread has done the work.
 * Takes no other arguments. */
FRAMEGLASS_EXPORT bool performWindowZoom(void *window);

#ifdef __cplusplus
}
#endif

#endif
