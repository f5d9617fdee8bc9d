"""Binds every export of libframeglass and libbuttonbridge with ctypes, with
the signatures the installed ABI description gives (share/frameglass/abi.json).

    python3 ctypes_binding.py PATH/libframeglass.so PATH/libbuttonbridge.so PATH/abi.json

A runtime calls the exports from a thread of its own while its main thread
runs the application's event loop; each call then waits until the main thread
has done the work. Called on the process's main thread, as here, an export
does its work at once. With no application and no windows, every call below
gives its failure value and its reason, and the version exports the ABI's
version; the shutdown exports, called last as a runtime does on exit, answer
nothing. Window handles are bound as a pointer to an opaque type, so that
ctypes refuses a number or a string where a window belongs.
"""

import ctypes
import json
import sys
from ctypes import POINTER, c_bool, c_char_p, c_double, c_int32


class NSWindow(ctypes.Structure):
    """Opaque: an NSWindow, or an NSView in one."""


C_TYPES = {
    "void *": POINTER(NSWindow),
    "bool": c_bool,
    "double": c_double,
    "int32_t": c_int32,
    "const double *": POINTER(c_double),
    "const char *": c_char_p,
    "double *": POINTER(c_double),
    "int32_t *": POINTER(c_int32),
    "void": None,
}

# What a call without a window is given: no handle, no array, window number 1
# (no window has it yet) and zeros.
NEUTRAL = {
    "void *": None,
    "bool": False,
    "double": 0.0,
    "int32_t": 1,
    "const double *": None,
    "double *": None,
    "int32_t *": None,
}


def bind(path, exports):
    """Loads the library at path and declares each of its exports' types."""
    library = ctypes.CDLL(path)
    for export in exports:
        function = getattr(library, export["name"])
        function.restype = C_TYPES[export["result"]]
        function.argtypes = [C_TYPES[p["type"]] for p in export["parameters"]]
    return library


def main(frameglass_path, buttonbridge_path, abi_path):
    with open(abi_path, encoding="utf-8") as file:
        abi = json.load(file)
    paths = {"frameglass": frameglass_path, "buttonbridge": buttonbridge_path}
    libraries = {
        name: bind(path, [e for e in abi["exports"] if e["library"] == name])
        for name, path in paths.items()
    }
    unexpected = 0
    # The shutdown exports, which answer nothing, come last, as on a
    # runtime's exit.
    last = [e for e in abi["exports"] if e["result"] == "void"]
    for export in [e for e in abi["exports"] if e["result"] != "void"] + last:
        library = libraries[export["library"]]
        function = getattr(library, export["name"])
        if export["name"].endswith("LastError"):
            continue
        result = function(*(NEUTRAL[p["type"]] for p in export["parameters"]))
        if export["result"] == "void":
            print(f"{export['name']} -> {result!r}")
            fine = result is None
        elif export["result"] == "const char *":
            print(f"{export['name']} -> {result!r}")
            fine = result == abi["version"].encode()
        else:
            # Each failure says why, on the thread that called.
            reason = getattr(library, f"{export['library']}LastError")()
            print(f"{export['name']} -> {result!r} ({reason.decode()})")
            fine = result in export["failure"] and type(result) is type(export["failure"][0])
            fine = fine and bool(reason)
        if not fine:
            print(f"  expected one of {export['failure'] or [abi['version']]!r}", file=sys.stderr)
            unexpected += 1
    return 1 if unexpected else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
