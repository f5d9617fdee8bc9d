#pragma once

// Runs the registered benchmarks on a thread of their own, as the host calls
// the exports, while this (main) thread runs the application's event loop.
void runBenchmarksFromHostThread();
