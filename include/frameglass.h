#ifndef FRAMEGLASS_H
#define FRAMEGLASS_H

/* Window appearance for a desktop runtime's macOS windows. `window` is the
 * runtime's NSWindow pointer; the runtime keeps the window alive during a call.
 *
 * Calls may come from any thread; all but the version and frameglassShutdown do
 * their work on the main thread while the caller waits, so the main thread must run
 * its event loop. A runtime that exits while a call may be waiting calls
 * frameglassShutdown first. */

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
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * Takes no other arguments. */
FRAMEGLASS_EXPORT bool ensureWindowShadow(void *window);

/* Switches the window's shadow on (as ensureWindowShadow does) or off, and has it
 * recomputed from the window's shape; for borderless and see-through windows as for
 * any other.
 * Returns true; false for a null handle or an object that is not a window.
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * Takes no other arguments. */
FRAMEGLASS_EXPORT bool setWindowShadow(void *window, bool on);

/* Makes the content view layer-backed, rounds its corners by `radius` points and clips
 * the content to them (by the view's own clipping as well, where the system has it), then
 * has the shadow recomputed, and again on the main thread's next turn, once the new
 * corners are on screen.
 * Returns true; false for a null handle, an object that is not a window, or a window
 * without a content view (nothing changes then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * `radius` reaches the layer as given: 0 gives square corners, negative or NaN is not
 * rejected. */
FRAMEGLASS_EXPORT bool setWindowCornerRadius(void *window, double radius);

/* Sets the smallest content size, in points, the window can be resized to; the window
 * itself is not resized.
 * Returns true; false for a null handle, an object that is not a window, or an infinite
 * width or height (nothing changes then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * A width or height that is not greater than 0, NaN and minus infinity included, counts
 * as 0. */
FRAMEGLASS_EXPORT bool setWindowContentMinSize(void *window, double width, double height);

/* Zooms the window as a click on its zoom button would.
 * Returns true, whether or not the frame changed; false for a null handle or an object
 * that is not a window.
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * Takes no other arguments. */
FRAMEGLASS_EXPORT bool performWindowZoom(void *window);

/* Makes the window see-through (not opaque, clear background, transparent title bar,
 * shadow on) and puts a translucent backdrop behind everything in its content view,
 * filling it and following its size. Later calls reuse the same backdrop.
 * Returns true once the backdrop is in place; false for a null handle or an object that
 * is not a window (nothing changes then), and false for a window without a content view,
 * which keeps the see-through settings but gets no backdrop.
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * Takes no other arguments. */
FRAMEGLASS_EXPORT bool enableWindowVibrancy(void *window);

/* Tints the window's backdrop with an sRGB colour laid over it; alpha decides how much
 * of the backdrop shows through (0 leaves it untinted). Later calls recolour the same tint.
 * Returns true; false for a null handle, an object that is not a window, a window without
 * a content view, or one on which enableWindowVibrancy has not succeeded (nothing changes
 * then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * Components outside 0 to 1 reach the platform colour as given. */
FRAMEGLASS_EXPORT bool setWindowBackgroundColor(void *window, double red, double green, double blue,
                                                double alpha);

/* Chooses the material of the window's backdrop (the one enableWindowVibrancy made) and
 * whether it follows the window's active state: `material` is a semantic
 * NSVisualEffectMaterial (titlebar 3, selection 4, menu 5, popover 6, sidebar 7, header
 * view 10, sheet 11, window background 12, HUD window 13, full-screen UI 15, tool tip 17,
 * content background 18, under-window background 21, under-page background 22), `state`
 * an NSVisualEffectState (0 follows the window's active state, 1 active, 2 inactive).
 * Returns true; false for a null handle, an object that is not a window, a window
 * without the backdrop, or a value not in those lists (nothing changes then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * Other numbers, the deprecated materials among them, give false. */
FRAMEGLASS_EXPORT bool setWindowVibrancyMaterial(void *window, int32_t material, int32_t state);

/* Takes the backdrop, and the tint inside it, out of the content view and gives the window
 * back the opacity, background colour and title-bar transparency it had before the first
 * enableWindowVibrancy (a titled window's defaults when none were kept), then has the
 * shadow recomputed. A later enableWindowVibrancy works as the first did. Glass of
 * setWindowGlassEffect is taken out the same way.
 * Returns true; false for a null handle, an object that is not a window, or a window
 * without the backdrop or glass (nothing changes then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * Takes no other arguments. */
FRAMEGLASS_EXPORT bool disableWindowVibrancy(void *window);

/* Puts the window's content in glass: the glass of the system's own (macOS 26 and later)
 * behind everything in the content view, filling it and following its size, the window
 * made see-through as enableWindowVibrancy makes it. `style` 0 is regular glass, 1 clear
 * glass; `cornerRadius` rounds it, in points; red, green, blue and alpha are an sRGB tint,
 * alpha 0 meaning none. On a system without glass the vibrancy backdrop stands in for it:
 * the window background material, active whether or not the window is, with the same
 * corner radius and the tint as its tint. Later calls change the same glass. Glass
 * replaces a backdrop of enableWindowVibrancy, and enableWindowVibrancy replaces glass.
 * Returns 2 once the glass is in place, 1 once the backdrop stands in for it; 0 for a null
 * handle, an object that is not a window, a window without a content view, another
 * `style`, a `cornerRadius` that is infinite or a tint component that is not finite
 * (nothing changes then).
 * Failure value: 0.
 * Any thread; blocks until the main thread has done the work.
 * A `cornerRadius` below 0, or NaN, counts as 0; tint components outside 0 to 1 reach the
 * platform colour as given, an alpha below 0 counts as 0. */
FRAMEGLASS_EXPORT int32_t setWindowGlassEffect(void *window, int32_t style, double cornerRadius,
                                               double red, double green, double blue, double alpha);

/* Takes the glass, or the backdrop standing in for it, out of the content view and gives
 * the window back the look it had before, as disableWindowVibrancy does; either removes
 * a backdrop of enableWindowVibrancy as well as glass.
 * Returns true; false for a null handle, an object that is not a window, or a window with
 * neither (nothing changes then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * Takes no other arguments. */
FRAMEGLASS_EXPORT bool disableWindowGlassEffect(void *window);

/* Sets the window's appearance: 0 gives it none of its own, so it follows the system's
 * light or dark setting (through the application's appearance, where the application has
 * one), 1 the light appearance, 2 the dark one.
 * Returns true; false for a null handle, an object that is not a window, or another
 * `appearance` (nothing changes then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * Only 0, 1 and 2 are taken. */
FRAMEGLASS_EXPORT bool setWindowAppearance(void *window, int32_t appearance);

/* Lets the web inspector attach to the first web view in the window's content view (the
 * content view itself first, then its subviews depth first, back to front), or not.
 * Returns true when a web view was found, also on a system whose web views have no such
 * setting (it is left alone there); false for a null handle, an object that is not a
 * window, or a window without a web view.
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * Takes no other arguments. */
FRAMEGLASS_EXPORT bool setWebViewInspectable(void *window, bool inspectable);

/* Moves the close, minimise and zoom buttons as a row: the close button's left edge to
 * `x` points, the row's vertical centre `y` points below the window's top edge, keeping
 * the present spacing between the buttons; then has the shadow recomputed. The window
 * keeps the placement: each later layout of its title bar (a resize, zoom, leaving full
 * screen, a new title) has it applied again as the layout moves the buttons, before the
 * window is drawn, until the window closes or another call replaces it, also one through
 * another copy of this library. In full screen, where the title bar is the system's own
 * at the top of the screen, it waits until the window leaves full screen.
 * Returns true; false for a null handle, an object that is not a window, a window
 * without the three buttons in a title bar, or an `x` or `y` that is not finite or so
 * large that the buttons' frames would reach beyond 1e153 points, where the platform's
 * layout can no longer compute finite frames from them (nothing changes then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * Finite `x` and `y` are used as given: a `y` below half the button height puts part of
 * the buttons above the top edge. */
FRAMEGLASS_EXPORT bool setWindowTrafficLightsPosition(void *window, double x, double y);

/* Makes a strip along the top of the content view, from `leftInset` points from its left
 * edge to its right edge and `height` points tall, act as a title bar: it drags the
 * window, also with the click that activates an inactive window, and a double-click on
 * it does what the user chose for a title bar (zoom, minimise or nothing). Later calls
 * move and resize the same strip; it widens with the window and stays along its top
 * edge, its height kept until the next call.
 * Returns true; false for a null handle, an object that is not a window, a window without
 * a content view, or a strip without area or of infinite height (nothing changes then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * A `leftInset` or `height` below 0, or NaN, counts as 0; a finite `height` beyond the
 * content view's is kept, the strip then covering all of it. */
FRAMEGLASS_EXPORT bool setNativeWindowDragRegion(void *window, double leftInset, double height);

/* Leaves holes in the window's drag strip (the one setNativeWindowDragRegion made): a
 * mouse-down in a hole is not taken by the strip but reaches the views beneath it, as a
 * page's own buttons in its title area need. `rects` holds `count` rectangles of four
 * doubles each, x, y, width and height in points, with the origin at the content view's
 * top-left corner and y growing downwards, as a page lays out; the holes keep their
 * distance from that corner as the window resizes. A later call replaces the set; a
 * `count` of 0 clears it.
 * Returns true; false for a null handle, an object that is not a window, a window
 * without a drag strip, a `count` below 0 or above 64, a null `rects` with a `count`
 * above 0, or a value that is not finite (nothing changes then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work; `rects` is read before
 * the call returns and not kept.
 * Holes may lie partly or wholly outside the strip; one without area takes nothing. */
FRAMEGLASS_EXPORT bool setNativeWindowDragExclusions(void *window, const double *rects,
                                                     int32_t count);
/* Switches an animated glowing border around the window on (`enabled` true), changes it,
 * or fades it out and removes it (`enabled` false). The glow is drawn in a transparent,
 * click-through window behind this one that follows it; the four colours (red, green,
 * blue, alpha each) are mixed over the border, `padding` points of room surround it,
 * `scale` sets its thickness, `radius` its corner radius in points, `intensity` its
 * brightness, `activity` its motion, `speed` how fast it moves, `animated` whether it
 * moves at all, and `fadeIn` and `fadeOut` the fade times in seconds (0: 0.32 s).
 * Switching off uses only `fadeOut`.
 * Returns true, also when switching off a window without a glow; false for a null
 * handle or an object that is not a window.
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * Every number is limited silently, NaN to the lower bound: colour components to 0..1,
 * `padding` to 0..360, `scale` to 0.1..4, `radius` to 0..80, `intensity` to 0..1.5,
 * `activity` to 0..1, `speed` to 0..4, `fadeIn` and `fadeOut` to 0..10. */
FRAMEGLASS_EXPORT bool setWindowGlow(void *window, bool enabled, double red0, double green0,
                                     double blue0, double alpha0, double red1, double green1,
                                     double blue1, double alpha1, double red2, double green2,
                                     double blue2, double alpha2, double red3, double green3,
                                     double blue3, double alpha3, double padding, double scale,
                                     double radius, double intensity, double activity, double speed,
                                     bool animated, double fadeIn, double fadeOut);

/* Gives up, for good, every wait of this library for the main thread, for a runtime
 * that is exiting while the main thread no longer runs its event loop: each call of
 * this library still waiting returns its failure value at once, without its work, and
 * every later call that would wait does the same. Work the main thread has already
 * begun runs to its end before its caller returns, so none runs after its caller has
 * returned. libbuttonbridge has its own, buttonbridgeShutdown.
 * Returns nothing; it never fails.
 * Failure value: none.
 * Any thread; does not wait for the main thread, which need not be running.
 * Takes no arguments. */
FRAMEGLASS_EXPORT void frameglassShutdown(void);

/* The version of the library, e.g. "1.0.0": a static string, so that a runtime can check
 * what it loaded.
 * Returns the same string every time; it never fails.
 * Failure value: none.
 * Any thread; does not wait for the main thread, which need not be running.
 * Takes no arguments. */
FRAMEGLASS_EXPORT const char *frameglassVersion(void);

#ifdef __cplusplus
}
#endif

#endif
