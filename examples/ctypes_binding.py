"""Binds the nineteen exports of libframeglass and libbuttonbridge with ctypes.

    python3 ctypes_binding.py PATH/libframeglass.so PATH/libbuttonbridge.so

A runtime calls the exports from a thread of its own while its main thread
runs the application's event loop; each call then waits until the main thread
has done the work. Called on the process's main thread, as here, an export
does its work at once. With no application and no windows, every call below
gives its failure value.
"""

import ctypes
import sys
from ctypes import c_bool, c_double, c_int32, c_void_p

# name: (result, parameters in order)
FRAMEGLASS_EXPORTS = {
    "ensureWindowShadow": (c_bool, [c_void_p]),
    "setWindowCornerRadius": (c_bool, [c_void_p, c_double]),
    "setWindowContentMinSize": (c_bool, [c_void_p, c_double, c_double]),
    "performWindowZoom": (c_bool, [c_void_p]),
    "enableWindowVibrancy": (c_bool, [c_void_p]),
    "setWindowBackgroundColor": (c_bool, [c_void_p] + [c_double] * 4),
    "setWindowVibrancyMaterial": (c_bool, [c_void_p, c_int32, c_int32]),
    "disableWindowVibrancy": (c_bool, [c_void_p]),
    "setWindowAppearance": (c_bool, [c_void_p, c_int32]),
    "setWebViewInspectable": (c_bool, [c_void_p, c_bool]),
    "setWindowTrafficLightsPosition": (c_bool, [c_void_p, c_double, c_double]),
    "setNativeWindowDragRegion": (c_bool, [c_void_p, c_double, c_double]),
    # window, enabled, four RGBA colours, padding, scale, radius, intensity,
    # activity, speed, animated, fadeIn, fadeOut
    "setWindowGlow": (c_bool, [c_void_p, c_bool] + [c_double] * 22 + [c_bool, c_double, c_double]),
    # window, style, cornerRadius, tint red, green, blue, alpha
    "setWindowGlassEffect": (c_int32, [c_void_p, c_int32] + [c_double] * 5),
    "disableWindowGlassEffect": (c_bool, [c_void_p]),
}

BUTTONBRIDGE_EXPORTS = {
    "traffic_lights_main_window_id": (c_int32, []),
    "traffic_lights_apply_button": (c_int32, [c_int32, c_int32] + [c_double] * 4),
    "traffic_lights_set_button_enabled": (c_int32, [c_int32, c_int32, c_int32]),
    "traffic_lights_set_button_hidden": (c_int32, [c_int32, c_int32, c_int32]),
}


def bind(path, exports):
    """Loads the library at path and declares each export's types."""
    library = ctypes.CDLL(path)
    for name, (result, parameters) in exports.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = parameters
    return library


def main(frameglass_path, buttonbridge_path):
    frameglass = bind(frameglass_path, FRAMEGLASS_EXPORTS)
    buttonbridge = bind(buttonbridge_path, BUTTONBRIDGE_EXPORTS)
    no_window = None
    glow = [1.0, 0.5, 0.2, 1.0] * 4 + [24, 1, 12, 1, 0.5, 1]
    calls = [
        ("ensureWindowShadow", frameglass.ensureWindowShadow(no_window), False),
        ("setWindowCornerRadius", frameglass.setWindowCornerRadius(no_window, 12), False),
        ("setWindowContentMinSize", frameglass.setWindowContentMinSize(no_window, 400, 300), False),
        ("performWindowZoom", frameglass.performWindowZoom(no_window), False),
        ("enableWindowVibrancy", frameglass.enableWindowVibrancy(no_window), False),
        ("setWindowBackgroundColor",
         frameglass.setWindowBackgroundColor(no_window, 0.1, 0.2, 0.3, 0.5), False),
        ("setWindowVibrancyMaterial", frameglass.setWindowVibrancyMaterial(no_window, 7, 1),
         False),
        ("disableWindowVibrancy", frameglass.disableWindowVibrancy(no_window), False),
        ("setWindowAppearance", frameglass.setWindowAppearance(no_window, 2), False),
        ("setWebViewInspectable", frameglass.setWebViewInspectable(no_window, True), False),
        ("setWindowTrafficLightsPosition",
         frameglass.setWindowTrafficLightsPosition(no_window, 14, 16), False),
        ("setNativeWindowDragRegion", frameglass.setNativeWindowDragRegion(no_window, 80, 28),
         False),
        ("setWindowGlow", frameglass.setWindowGlow(no_window, True, *glow, True, 0, 0), False),
        ("setWindowGlassEffect",
         frameglass.setWindowGlassEffect(no_window, 0, 16, 0.2, 0.4, 0.9, 0.3), 0),
        ("disableWindowGlassEffect", frameglass.disableWindowGlassEffect(no_window), False),
        ("traffic_lights_main_window_id", buttonbridge.traffic_lights_main_window_id(), -1),
        ("traffic_lights_apply_button",
         buttonbridge.traffic_lights_apply_button(1, 0, 0.5, 0, 0, 1.2), 1),
        ("traffic_lights_set_button_enabled",
         buttonbridge.traffic_lights_set_button_enabled(1, 0, 0), 1),
        ("traffic_lights_set_button_hidden",
         buttonbridge.traffic_lights_set_button_hidden(1, 0, 1), 1),
    ]
    unexpected = 0
    for name, result, expected in calls:
        print(f"{name} -> {result!r}")
        if result != expected or type(result) is not type(expected):
            print(f"  expected {expected!r}", file=sys.stderr)
            unexpected += 1
    return 1 if unexpected else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
