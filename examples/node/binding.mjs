// A Node.js client of both libraries on the stand-in platform, as a runtime's
// bindings are tested on Linux:
//
//   node binding.mjs LIBDIR ABI_JSON
//
// LIBDIR holds libframeglass.so and libbuttonbridge.so, and the stand-in
// platform beside them (a build tree) or in its frameglass folder (an
// installed prefix); ABI_JSON is share/frameglass/abi.json, from which the
// exports' signatures are declared. The main thread makes the application and
// a window through the runtime's C API and runs one pass of the run loop from
// a timer; a worker thread calls the exports, each of which waits for the
// main thread's next pass. Exits 0 when every result is the expected one; on
// exit it shuts both libraries down, so that a worker still waiting returns.

import fs from 'node:fs';
import path from 'node:path';
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads';
import koffi from 'koffi';

// The C types of the ABI description as koffi writes them. A window handle is
// a pointer to an opaque type, so that koffi refuses a string or an object
// where a window belongs; a number it passes as an address, which the library
// refuses, with its reason, as no object lives that low.
koffi.opaque('NSWindow');
const KOFFI_TYPES = {
  void: 'void',
  'void *': 'NSWindow *',
  bool: 'bool',
  double: 'double',
  int32_t: 'int32_t',
  'const double *': 'const double *',
  'const char *': 'const char *',
  // What a getter writes, passed as a typed array.
  'double *': 'double *',
  'int32_t *': 'int32_t *',
};

function bindExports(libDir, abi) {
  const libraries = {};
  const exports = {};
  for (const entry of abi.exports) {
    libraries[entry.library] ??= koffi.load(path.join(libDir, `lib${entry.library}.so`));
    const parameters = entry.parameters.map((p) => `${KOFFI_TYPES[p.type]} ${p.name}`);
    const declaration = `${KOFFI_TYPES[entry.result]} ${entry.name}(${parameters.join(', ')})`;
    exports[entry.name] = libraries[entry.library].func(declaration);
  }
  return exports;
}

// The runtime's C API: classes and selectors by name, and a message sent by
// looking up its implementation and calling it with the method's own types.
// (On a Mac a client calls objc_msgSend, cast to each method's types.)
function runtime(libDir) {
  const installed = path.join(libDir, 'frameglass', 'libframeglass-platform.so.1');
  const platform = koffi.load(
    fs.existsSync(installed) ? installed : path.join(libDir, 'libframeglass-platform.so'));
  const objc_getClass = platform.func('void *objc_getClass(const char *name)');
  const sel_registerName = platform.func('void *sel_registerName(const char *name)');
  const objc_msg_lookup = platform.func('void *objc_msg_lookup(void *receiver, void *selector)');
  const prototypes = new Map();
  const send = (result, parameters, receiver, selector, ...args) => {
    const signature = `${result}(${parameters.join(',')})`;
    if (!prototypes.has(signature)) {
      const list = ['void *self', 'void *cmd', ...parameters.map((t, i) => `${t} a${i}`)];
      prototypes.set(signature, koffi.proto(`${result} Imp${prototypes.size}(${list.join(', ')})`));
    }
    const sel = sel_registerName(selector);
    return koffi.call(objc_msg_lookup(receiver, sel), prototypes.get(signature), receiver, sel, ...args);
  };
  return { platform, cls: objc_getClass, send };
}

function mainThread(libDir, abiPath) {
  const abi = JSON.parse(fs.readFileSync(abiPath, 'utf8'));
  const { platform, cls, send } = runtime(libDir);
  // However the process ends, a worker still waiting in a call is let go
  // first: the main thread pumps no more, and exiting joins the worker.
  const shutdowns = ['frameglass', 'buttonbridge'].map((name) =>
    koffi.load(path.join(libDir, `lib${name}.so`)).func(`void ${name}Shutdown(void)`));
  process.on('exit', () => shutdowns.forEach((shutdown) => shutdown()));
  const CGPoint = koffi.struct('CGPoint', { x: 'double', y: 'double' });
  const CGSize = koffi.struct('CGSize', { width: 'double', height: 'double' });
  koffi.struct('CGRect', { origin: CGPoint, size: CGSize });
  const defaultMode = koffi.decode(platform.symbol('NSDefaultRunLoopMode', 'void *'), 'void *');

  const pool = send('void *', [], send('void *', [], cls('NSAutoreleasePool'), 'alloc'), 'init');
  const app = send('void *', [], cls('NSApplication'), 'sharedApplication');
  send('void', [], app, 'finishLaunching');
  const styleMask = 1 | 2 | 4 | 8; // titled, closable, miniaturizable, resizable
  const window = send('void *', ['CGRect', 'uint64_t', 'uint64_t', 'bool'],
    send('void *', [], cls('NSWindow'), 'alloc'), 'initWithContentRect:styleMask:backing:defer:',
    { origin: { x: 200, y: 200 }, size: { width: 800, height: 600 } }, styleMask, 2, false);
  send('void', ['void *'], window, 'makeKeyAndOrderFront:', null);
  const windowNumber = Number(send('int64_t', [], window, 'windowNumber'));
  const loop = send('void *', [], cls('NSRunLoop'), 'mainRunLoop');
  send('void', [], pool, 'drain');

  // One pass of the loop, as a runtime that keeps its own event loop runs
  // it: what a worker's export queued is answered here.
  let passes = 0;
  const pump = setInterval(() => {
    const passPool = send('void *', [], send('void *', [], cls('NSAutoreleasePool'), 'alloc'), 'init');
    const soon = send('void *', ['double'], cls('NSDate'), 'dateWithTimeIntervalSinceNow:', 0.002);
    send('bool', ['void *', 'void *'], loop, 'runMode:beforeDate:', defaultMode, soon);
    send('void', [], app, 'updateWindows');
    send('void', [], passPool, 'drain');
    ++passes;
  }, 5);

  const worker = new Worker(new URL(import.meta.url), {
    workerData: { libDir, abi, window: koffi.address(window), windowNumber },
  });
  const guard = setTimeout(() => {
    console.error('node example: the worker got no answer within a minute');
    process.exit(1);
  }, 60_000);
  worker.on('message', (results) => {
    clearInterval(pump);
    clearTimeout(guard);
    let failures = 0;
    const check = (name, actual, expected) => {
      const fine = actual === expected;
      console.log(`${name} -> ${actual}${fine ? '' : `  expected ${expected}`}`);
      if (!fine) ++failures;
    };
    for (const [name, actual, expected] of results) check(name, actual, expected);
    const checkPool = send('void *', [], send('void *', [], cls('NSAutoreleasePool'), 'alloc'), 'init');
    const content = send('void *', [], window, 'contentView');
    const layer = send('void *', [], content, 'layer');
    check('the content layer\'s corner radius', send('double', [], layer, 'cornerRadius'), 12);
    check('the window\'s shadow', send('bool', [], window, 'hasShadow'), false);
    check('passes of the loop pumped while the worker called', passes > 0, true);
    send('void', [], checkPool, 'drain');
    console.log(`${results.length + 3 - failures} passed, ${failures} failed`);
    process.exit(failures ? 1 : 0);
  });
  worker.on('error', (error) => {
    console.error(error);
    process.exit(1);
  });
}

// The worker is the runtime's own thread: every export waits there until the
// main thread's next pass has done its work.
function workerThread({ libDir, abi, window: address, windowNumber }) {
  const fg = bindExports(libDir, abi);
  const window = koffi.as(address, 'NSWindow *');
  const hole = [100, 0, 120, 28];
  const row = new Float64Array(4);
  const buttons = new Float64Array(12);
  const strip = new Float64Array(2);
  const holes = new Float64Array(4);
  const count = new Int32Array(1);
  // Each failure says why, read on the thread that called.
  const reason = (result) => `${result} (${fg.frameglassLastError()})`;
  let stringRefused = false;
  try {
    fg.setWindowCornerRadius('main', 12);
  } catch (error) {
    stringRefused = error instanceof TypeError;
  }
  parentPort.postMessage([
    ['a string where the handle belongs, refused by the binding', stringRefused, true],
    ['a window number where the handle belongs', reason(fg.setWindowCornerRadius(windowNumber, 12)),
      `false (window 0x${windowNumber.toString(16)} cannot be an object: it is below 64 KiB, ` +
      'where no object lives (a window number is no handle))'],
    ['frameglassVersion', fg.frameglassVersion(), abi.version],
    ['buttonbridgeVersion', fg.buttonbridgeVersion(), abi.version],
    ['setWindowCornerRadius', fg.setWindowCornerRadius(window, 12), true],
    ['setWindowCornerRadius without a window', fg.setWindowCornerRadius(null, 12), false],
    ['setWindowShadow off', fg.setWindowShadow(window, false), true],
    ['setNativeWindowDragRegion', fg.setNativeWindowDragRegion(window, 80, 28), true],
    ['setNativeWindowDragExclusions', fg.setNativeWindowDragExclusions(window, hole, 1), true],
    ['setNativeWindowDragExclusions, 65 holes', reason(fg.setNativeWindowDragExclusions(window, hole, 65)),
      'false (count 65 is not within 0 to 64)'],
    ['setWindowAppearance 7', reason(fg.setWindowAppearance(window, 7)),
      'false (appearance 7 is none of 0 (the system\'s), 1 (light) and 2 (dark))'],
    ['frameglassLastError after a success', (fg.setWindowAppearance(window, 2), fg.frameglassLastError()), ''],
    ['getWindowTrafficLights', fg.getWindowTrafficLights(window, row, buttons), true],
    // The row from the content view's top-left corner: a page keeps its own
    // content clear of it.
    ['the buttons\' row', Array.from(row).join(', '), '7, -22, 62, 16'],
    ['getNativeWindowDragRegion', fg.getNativeWindowDragRegion(window, strip, strip.subarray(1), holes, 1, count), true],
    ['the strip and its hole', `${strip[0]} ${strip[1]} [${Array.from(holes)}] ${count[0]}`, '80 28 [100,0,120,28] 1'],
    ['getWindowBackdrop', fg.getWindowBackdrop(window, null, null, null), 0],
    ['traffic_lights_main_window_id', fg.traffic_lights_main_window_id(), windowNumber],
    ['traffic_lights_apply_button', fg.traffic_lights_apply_button(windowNumber, 0, 0.5, 0, 0, 1), 0],
    ['traffic_lights_apply_button, no such window',
      `${fg.traffic_lights_apply_button(7, 0, 1, 0, 0, 1)} (${fg.buttonbridgeLastError()})`,
      '1 (window_id 7: no window on screen has that number)'],
  ]);
}

if (isMainThread) {
  if (process.argv.length !== 4) {
    console.error('usage: node binding.mjs LIBDIR ABI_JSON');
    process.exit(2);
  }
  mainThread(process.argv[2], process.argv[3]);
} else {
  workerThread(workerData);
}
