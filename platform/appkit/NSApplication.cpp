#include "appkit/NSApplication.h"

#include "ProcessState.h"
#include "appkit/NSWindow.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSThread.h"

std::shared_ptr<NSApplication> &NSApp = platform::state().application;

std::shared_ptr<NSApplication> NSApplication::sharedApplication() {
  NS_REQUIRES_MAIN_THREAD("+[NSApplication sharedApplication]");
  if (!NSApp)
    NSApp = alloc<NSApplication>();
  return NSApp;
}

void NSApplication::run() {
  NS_REQUIRES_MAIN_THREAD("-[NSApplication run]");
  auto keep = self<NSApplication>();
  running_ = true;
  stopRequested_ = false;
  auto loop = NSRunLoop::mainRunLoop();
  while (!stopRequested_)
    loop->runModeBeforeDate(NSDefaultRunLoopMode, NSDate::distantFuture());
  running_ = false;
}

void NSApplication::stop(const id &) {
  NS_REQUIRES_MAIN_THREAD("-[NSApplication stop:]");
  stopRequested_ = true;
  NSRunLoop::mainRunLoop()->stop();
}

std::vector<std::shared_ptr<NSWindow>> NSApplication::windows() const {
  std::vector<std::shared_ptr<NSWindow>> live;
  for (auto &weak : platform::state().windows.all)
    if (auto window = weak.lock())
      live.push_back(window);
  return live;
}

std::shared_ptr<NSWindow> NSApplication::keyWindow() const {
  return platform::state().windows.key.lock();
}

std::shared_ptr<NSWindow> NSApplication::mainWindow() const {
  return platform::state().windows.main.lock();
}

NS_IMPLEMENT_CLASS(NSApplication, NSResponder, "run", "stop:", "windows", "keyWindow",
                   "mainWindow");
