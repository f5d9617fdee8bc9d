#ifndef BUTTONBRIDGE_H
#define BUTTONBRIDGE_H

/* Title-bar buttons of a desktop runtime's macOS windows, one button at a time.
 * Windows are named by their window number, cut to its low 32 bits; `button` is
 * 0 for close, 1 for minimise and 2 for zoom. Every failure value comes with its reason,
 * from buttonbridgeLastError on the calling thread. A `double` that is NaN or infinite is
 * refused, and nothing changes.
 *
 * Calls may come from any thread; all but the version, buttonbridgeLastError and
 * buttonbridgeShutdown do their work on the main thread while the caller waits, so the
 * main thread must run its event loop. A runtime that exits while a call may be waiting
 * calls buttonbridgeShutdown first. */

#include <stdint.h>

#if defined(BUTTONBRIDGE_BUILDING)
#define BUTTONBRIDGE_EXPORT __attribute__((visibility("default")))
#else
#define BUTTONBRIDGE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Gives the number of the window whose buttons to work on: the key window, else the
 * main window, else the first window of the application that has a close button
 * (on screen or not); a window not on screen yet or any more (number 0 or less) does
 * not count.
 * Returns the low 32 bits of that window's number; -1 when no window qualifies or
 * there is no application yet.
 * Failure value: -1.
 * Any thread; blocks until the main thread has done the work.
 * Takes no arguments. */
BUTTONBRIDGE_EXPORT int32_t traffic_lights_main_window_id(void);

/* Draws one button with the given opacity, scaled by `scale` about its centre and
 * moved by (`translate_x`, `translate_y`) points; each call replaces the last one's
 * opacity and transform. The button's frame does not change, and with it neither where
 * the button takes clicks nor the title bar's hover area: a moved or scaled look moves
 * the drawing only, and the glyphs show while the mouse is over the frames. The look is kept and
 * applied again whenever the system lays the button out afresh or syncs its layer,
 * and goes over to the new button when a change of style makes one, until the window
 * closes.
 * Returns 0; 1 when no window has that number; 2 when the window has no such button;
 * 3 when the opacity, a translation or the scale is not finite (nothing changes then).
 * Failure values: 1, 2, 3.
 * Any thread; blocks until the main thread has done the work.
 * A finite `opacity` reaches the layer in single precision, which holds it within 0 to 1:
 * a larger value draws the button opaque, a negative one not at all. Any `button` other
 * than 0, 1 or 2 gives 2. Windows not on screen yet or any more (number 0 or less)
 * have no number here, and -1 names no window. */
BUTTONBRIDGE_EXPORT int32_t traffic_lights_apply_button(int32_t window_id, int32_t button,
                                                        double opacity, double translate_x,
                                                        double translate_y, double scale);

/* Enables the button when `enabled` is non-zero, disables it when zero. A button
 * disabled here stays disabled, whatever the system's own enabling does on a resize, a
 * change of key or main window or full screen, until it is enabled here again or the
 * window closes.
 * Returns 0; 1 when no window has that number; 2 when the window has no such button.
 * Failure values: 1, 2.
 * Any thread; blocks until the main thread has done the work.
 * Any non-zero `enabled` counts as 1; any `button` other than 0, 1 or 2 gives 2. */
BUTTONBRIDGE_EXPORT int32_t traffic_lights_set_button_enabled(int32_t window_id, int32_t button,
                                                              int32_t enabled);

/* Hides the button when `hidden` is non-zero, shows it again when zero; a hidden button
 * is not drawn, takes no clicks and leaves the title bar's hover area. Kept, as the system may show its buttons again
 * (leaving full screen, say), until the next call or the window closes.
 * Returns 0; 1 when no window has that number; 2 when the window has no such button.
 * Failure values: 1, 2.
 * Any thread; blocks until the main thread has done the work.
 * Any non-zero `hidden` counts as 1; any `button` other than 0, 1 or 2 gives 2. */
BUTTONBRIDGE_EXPORT int32_t traffic_lights_set_button_hidden(int32_t window_id, int32_t button,
                                                             int32_t hidden);

/* Why the calling thread's last call into this library failed, in one line that names
 * the argument and what was wrong with it ("window_id 7: no window has that number",
 * "scale is not finite", "NSRangeException: …" for what the platform raised).
 * Returns "" when that call succeeded or none was made; the text stays valid until the
 * thread's next call into the library, and this call changes nothing.
 * Failure value: none.
 * Any thread; does not wait for the main thread, which need not be running.
 * Takes no arguments. */
BUTTONBRIDGE_EXPORT const char *buttonbridgeLastError(void);

/* Gives up, for good, every wait of this library for the main thread, for a runtime
 * that is exiting while the main thread no longer runs its event loop: each call of
 * this library still waiting returns its failure value at once, without its work, and
 * every later call that would wait does the same. Work the main thread has already
 * begun runs to its end before its caller returns, so none runs after its caller has
 * returned. libframeglass has its own, frameglassShutdown.
 * Returns nothing; it never fails.
 * Failure value: none.
 * Any thread; does not wait for the main thread, which need not be running.
 * Takes no arguments. */
BUTTONBRIDGE_EXPORT void buttonbridgeShutdown(void);

/* The version of the library, e.g. "1.0.0": a static string, so that a runtime can check
 * what it loaded.
 * Returns the same string every time; it never fails.
 * Failure value: none.
 * Any thread; does not wait for the main thread, which need not be running.
 * Takes no arguments. */
BUTTONBRIDGE_EXPORT const char *buttonbridgeVersion(void);

#ifdef __cplusplus
}
#endif

#endif
