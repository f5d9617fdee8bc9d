#pragma once

#include "metal/MTLCommandRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAMetalLayer;
class NSTimer;

// Read-backs and controls of the Metal stand-in, for tests.
namespace platform::testing {

// The commands of the command buffers committed since the last reset, the
// newest kRecordedCommandBuffers of them, oldest first, each ending with its
// commit.
inline constexpr std::size_t kRecordedCommandBuffers = 64;
std::vector<std::vector<RecordedCommand>> committedCommandBuffers();
// All the command buffers committed since the last reset, kept or not.
std::uint64_t committedCommandBufferCount();

// Blocks until every command buffer committed so far has completed and its
// handlers have run. Aborts while the GPU is paused with work committed.
void waitForGPUIdle();
// A paused GPU leaves what is committed unscheduled until it is resumed.
void setGPUPaused(bool paused);
// The next render encoder asked of any command buffer is nil, as the
// platform's may be when it cannot encode.
void refuseNextRenderEncoder();
// The GPUs the system has, as MTLCopyAllDevicesWithObserver lists them: one,
// not low-power, until set. MTLCreateSystemDefaultDevice gives the first that
// is not low-power, as a Mac with an integrated and a discrete GPU gives the
// discrete one. Every device draws with the same rasterizer.
struct MetalDeviceDescription {
  std::string name;
  bool lowPower = false;
};
void setMetalDevices(std::vector<MetalDeviceDescription> devices);
// Device observers given out by MTLCopyAllDevicesWithObserver and not yet
// removed.
std::size_t deviceObserverCount();
// How long nextDrawable waits for a drawable before it gives nil: a second,
// as on the platform, until set.
void setNextDrawableTimeout(double seconds);
// The math a library compiled without options is built with: fast, the
// platform's default, until set; safe gives the exact build to compare with.
void setDefaultMathMode(MTLMathMode mode);
// Times nextDrawable waited out its timeout and gave nil since the last
// reset: on a Mac, each a thread blocked for that long.
int nextDrawableTimeouts();
// Times nextDrawable, asked on the main thread, found none free and had to
// wait, however long, since the last reset: the process's, and the layer's.
int mainThreadDrawableWaits();
int mainThreadDrawableWaits(const CAMetalLayer &layer);
// How often the display link made for the layer updates it now: 0 while it
// is paused, or without one.
double displayLinkFramesPerSecond(const CAMetalLayer &layer);

// The pixels on screen in a Metal layer: BGRA8, rows top to bottom; empty
// (and presentCount 0) before anything was presented.
struct PresentedPixels {
  std::vector<std::uint8_t> bgra;
  std::size_t width = 0, height = 0;
  int presentCount = 0;
  // The bytes each fragment buffer index held in the last draw into the
  // drawable on screen, by index; empty for an index nothing was set at.
  std::vector<std::vector<std::uint8_t>> fragmentBytes;
  // Bytes of the pixel x, y counted from the lower-left corner, as AppKit
  // counts points: blue, green, red, alpha.
  const std::uint8_t *at(std::size_t x, std::size_t y) const {
    return bgra.data() + ((height - 1 - y) * width + x) * 4;
  }
};
PresentedPixels lastPresentedPixels(const CAMetalLayer &layer);

// The timer during whose firing the layer last gave out a drawable, while
// it exists: a valid repeating one redraws the layer on its own.
std::shared_ptr<NSTimer> lastDrawableTimer(const CAMetalLayer &layer);

// Times the shader compiler ran since the last reset.
int shaderCompilerRuns();
// What newLibraryWithSource reported for each library it could not build
// since the last reset, oldest first.
std::vector<std::string> libraryBuildErrors();
// What stands for XDG_CACHE_HOME: compiled shaders are cached in folders
// the stand-in makes below it. Empty returns to the user's own.
void setShaderCacheRoot(const std::string &path);
// The folder compiled shaders are cached in; empty when there is none.
std::string shaderCacheDirectory();

// Fragments rasterized since the last reset.
FragmentCounts fragmentCounts();

// Threads the rasterizer uses, the caller included; 0 selects one for each
// CPU the calling thread may run on.
void setRasterizerThreadCount(unsigned count);
unsigned rasterizerThreadCount();

} // namespace platform::testing
