#pragma once

// The host's main job: one window, the exports applied to it from a thread
// of the host's own while the main thread runs the event loop.
int runDefault();
