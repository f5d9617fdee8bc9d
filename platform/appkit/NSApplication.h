#pragma once

#include "appkit/NSResponder.h"

#include <memory>
#include <vector>

class NSWindow;
class NSApplication;

// nil until sharedApplication creates the application.
extern std::shared_ptr<NSApplication> &NSApp;

class NSApplication : public NSResponder {
  NS_CLASS(NSApplication, NSResponder)

public:
  static std::shared_ptr<NSApplication> sharedApplication();

  // The event loop: runs the main run loop until stop.
  void run();
  // Ends run after the current pass.
  void stop(const id &sender);
  bool isRunning() const { return running_; }

  // Every window of the application, on screen or not, in the order they
  // were created.
  std::vector<std::shared_ptr<NSWindow>> windows() const;
  std::shared_ptr<NSWindow> keyWindow() const;
  std::shared_ptr<NSWindow> mainWindow() const;

private:
  bool running_ = false;
  bool stopRequested_ = false;
};
