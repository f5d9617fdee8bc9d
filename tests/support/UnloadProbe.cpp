// A library that holds no reference to itself: the loader unmaps it when its
// last handle closes.
extern "C" __attribute__((visibility("default"))) int unloadProbeAnswer() { return 42; }
