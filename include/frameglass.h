#ifndef FRAMEGLASS_H
#define FRAMEGLASS_H

/* Window appearance for a desktop runtime's macOS windows. One rule holds for every
 * `double`: NaN and the infinities are refused with the export's failure value, and
 * nothing changes; what finite values do each export says. `window` is the
 * runtime's NSWindow pointer, or a pointer to an NSView in the window (its web view,
 * say), which stands for that window; the runtime keeps the window alive during a
 * call. A view in no window, an object that is neither, a null pointer and a value
 * below 4 GiB (where a 64-bit process keeps no object: a window number, say) are
 * refused with the export's failure value.
 * Every failure value comes with its reason, from frameglassLastError on the calling
 * thread.
 *
 * Calls may come from any thread; all but the version, frameglassLastError and
 * frameglassShutdown do their work on the main thread while the caller waits, so the
 * main thread must run its event loop. A runtime that exits while a call may be waiting
 * calls frameglassShutdown first. */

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
 * Returns true; false for a null handle, an object that is not a window, a window
 * without a content view, or a `radius` that is not finite (nothing changes then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * 0 gives square corners; a `radius` below 0 counts as 0. */
FRAMEGLASS_EXPORT bool setWindowCornerRadius(void *window, double radius);

/* Sets the smallest content size, in points, the window can be resized to; the window
 * itself is not resized.
 * Returns true; false for a null handle, an object that is not a window, or a width or
 * height that is not finite (nothing changes then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * A width or height below 0 counts as 0. */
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
 * a content view, one on which enableWindowVibrancy has not succeeded, or a component
 * that is not finite (nothing changes then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * Finite components outside 0 to 1 reach the platform colour as given. */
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
 * `style`, or a `cornerRadius` or a tint component that is not finite (nothing changes
 * then).
 * Failure value: 0.
 * Any thread; blocks until the main thread has done the work.
 * A `cornerRadius` below 0 counts as 0; tint components outside 0 to 1 reach the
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
 * at the top of the screen, it waits until the window leaves full screen. The title
 * bar's hover area (where the buttons show their glyphs) and their clicks follow the row.
 * Returns true; false for a null handle, an object that is not a window, a window
 * without the three buttons in a title bar of the platform's own (a title-bar container
 * in the window's frame view, as wide as the window), or an `x` or `y` that is not
 * finite or so large that the buttons' frames would reach beyond 1e153 points, where
 * the platform's layout can no longer compute finite frames from them (nothing changes
 * then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * Finite `x` is used as given; a `y` below half the button height puts the row against
 * the window's top edge, the container as tall as the buttons. */
FRAMEGLASS_EXPORT bool setWindowTrafficLightsPosition(void *window, double x, double y);

/* Makes a strip along the top of the content view, from `leftInset` points from its left
 * edge to its right edge and `height` points tall, act as a title bar: it drags the
 * window, also with the click that activates an inactive window, and a double-click on
 * it does what the user chose for a title bar (zoom, minimise or nothing). Later calls
 * move and resize the same strip; it widens with the window and stays along its top
 * edge, its height kept until the next call.
 * Returns true; false for a null handle, an object that is not a window, a window without
 * a content view, a `leftInset` or `height` that is not finite, or a strip without area
 * (nothing changes then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * A `leftInset` or `height` below 0 counts as 0; a `height` beyond the content view's is
 * kept, the strip then covering all of it. */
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
/* Shows the window's backdrop (of enableWindowVibrancy or setWindowGlassEffect) only
 * within rectangles, a sidebar or a toolbar strip, and the rest of the window opaque in
 * the background colour it had before its backdrop. `rects` holds `count` rectangles of
 * four doubles each, x, y, width and height in points from the content view's top-left
 * corner with y growing downwards, as the drag holes are given; a width or height of 0
 * reaches the right or bottom edge, so that a sidebar stays as tall as the window as it
 * resizes. A later call replaces the set; a `count` of 0 shows the backdrop over the
 * whole window again.
 * Returns true; false for a null handle, an object that is not a window, a window
 * without a backdrop, a `count` below 0 or above 64, a null `rects` with a `count`
 * above 0, or a value that is not finite (nothing changes then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work; `rects` is read before
 * the call returns and not kept.
 * Finite values are used as given; a negative width or height counts from the other
 * edge of the rectangle, as a CGRect's does. */
FRAMEGLASS_EXPORT bool setWindowBackdropRegions(void *window, const double *rects, int32_t count);

/* Reads back the title-bar buttons as they are laid out now, on this system: into `row`
 * (four doubles) the frame of the row they make, the smallest rectangle holding all three,
 * and into `buttons` (twelve doubles) the close, minimise and zoom buttons' frames, each
 * x, y, width and height in points from the content view's top-left corner with y
 * growing downwards, as the drag holes are given (a title bar above the content view
 * gives negative y). A null pointer is skipped.
 * Returns true; false for a null handle, an object that is not a window, or a window
 * without a content view or without the three buttons in a title bar (nothing is written
 * then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work; changes nothing.
 * Takes no other arguments. */
FRAMEGLASS_EXPORT bool getWindowTrafficLights(void *window, double *row, double *buttons);

/* Reads back the window's backdrop: 0 none, 1 the backdrop of enableWindowVibrancy, 2 the
 * system's glass of setWindowGlassEffect, 3 the backdrop standing in for glass on a system
 * without it. For 1 and 3 the NSVisualEffectMaterial and NSVisualEffectState in use are
 * written to `material` and `state`; for 2 the glass's style (0 regular, 1 clear) to
 * `style`; a null pointer is skipped, and what does not apply is left as it was.
 * Returns the kind; -1 for a null handle, an object that is not a window or a window
 * without a content view (nothing is written then).
 * Failure value: -1.
 * Any thread; blocks until the main thread has done the work; changes nothing.
 * Takes no other arguments. */
FRAMEGLASS_EXPORT int32_t getWindowBackdrop(void *window, int32_t *material, int32_t *state,
                                            int32_t *style);

/* Reads back the window's drag strip (the one setNativeWindowDragRegion made): its left
 * inset and height in points to `leftInset` and `height`, its holes, as
 * setNativeWindowDragExclusions was given them, to `rects` (four doubles each, at most
 * `capacity` of them) and how many holes it has to `count`, which may exceed `capacity`.
 * A null pointer is skipped.
 * Returns true; false for a null handle, an object that is not a window, a window without
 * a content view or without a drag strip, a `capacity` below 0 or a null `rects` with a
 * `capacity` above 0 (nothing is written then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work; changes nothing.
 * Takes no other arguments. */
FRAMEGLASS_EXPORT bool getNativeWindowDragRegion(void *window, double *leftInset, double *height,
                                                 double *rects, int32_t capacity,
                                                 int32_t *count);

/* Switches an animated glowing border around the window on (`enabled` true), changes it,
 * or fades it out and removes it (`enabled` false). The glow is drawn in a transparent,
 * click-through window behind this one that follows it; the four colours (red, green,
 * blue, alpha each) are mixed over the border, `padding` points of room surround it,
 * `scale` sets its thickness, `radius` its corner radius in points, `intensity` its
 * brightness, `activity` its motion, `speed` how fast it moves, `animated` whether it
 * moves at all, and `fadeIn` and `fadeOut` the fade times in seconds (0: 0.32 s).
 * Switching off uses only `fadeOut`.
 * Returns true, also when switching off a window without a glow; false for a null
 * handle, an object that is not a window, or a number that is not finite (only `fadeOut`
 * counts when switching off; nothing changes then).
 * Failure value: false.
 * Any thread; blocks until the main thread has done the work.
 * Every finite number is limited silently: colour components to 0..1,
 * `padding` to 0..360, `scale` to 0.1..4, `radius` to 0..80, `intensity` to 0..1.5,
 * `activity` to 0..1, `speed` to 0..4, `fadeIn` and `fadeOut` to 0..10. */
FRAMEGLASS_EXPORT bool setWindowGlow(void *window, bool enabled, double red0, double green0,
                                     double blue0, double alpha0, double red1, double green1,
                                     double blue1, double alpha1, double red2, double green2,
                                     double blue2, double alpha2, double red3, double green3,
                                     double blue3, double alpha3, double padding, double scale,
                                     double radius, double intensity, double activity, double speed,
                                     bool animated, double fadeIn, double fadeOut);

/* Why the calling thread's last call into this library failed, in one line that names
 * the argument and what was wrong with it ("window 0x1 cannot be an object: …",
 * "radius is not finite", "NSInvalidArgumentException: …" for what the platform raised).
 * Returns "" when that call succeeded or none was made; the text stays valid until the
 * thread's next call into the library, and this call changes nothing.
 * Failure value: none.
 * Any thread; does not wait for the main thread, which need not be running.
 * Takes no arguments. */
FRAMEGLASS_EXPORT const char *frameglassLastError(void);

/* Reads back the window's glow (the one setWindowGlow switched on, whichever copy of this
 * library did): 0 off (none, or switched off and fading out), 1 drawing, 2 paused, 3
 * failed. Why is written to `why`: for paused 1 the window is minimised, 2 it or its glow
 * is hidden or wholly covered, 3 it is in full screen or on its way there or back (the
 * glow goes on where it stopped once it shows); for failed 1 there is no Metal device, 2
 * the glow's shader could not be built, 3 the window grew so large that the glow's
 * drawable would be larger than Metal's textures; 0 otherwise. A null `why` is skipped.
 * Returns the state; -1 for a null handle or an object that is not a window (nothing is
 * written then).
 * Failure value: -1.
 * Any thread; blocks until the main thread has done the work; changes nothing.
 * Takes no other arguments. */
FRAMEGLASS_EXPORT int32_t getWindowGlow(void *window, int32_t *why);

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
