#pragma once

#include "objc/NSObject.h"

#include <memory>

class NSEvent;

class NSResponder : public NSObject {
  NS_CLASS(NSResponder, NSObject)

public:
  // Unhandled events travel up this chain, as on the platform.
  virtual std::shared_ptr<NSResponder> nextResponder() const { return nullptr; }

  virtual void mouseDown(const std::shared_ptr<NSEvent> &event);
  virtual void mouseDragged(const std::shared_ptr<NSEvent> &event);
  virtual void mouseUp(const std::shared_ptr<NSEvent> &event);
  virtual void rightMouseDown(const std::shared_ptr<NSEvent> &event);
  virtual void rightMouseDragged(const std::shared_ptr<NSEvent> &event);
  virtual void rightMouseUp(const std::shared_ptr<NSEvent> &event);
  virtual void otherMouseDown(const std::shared_ptr<NSEvent> &event);
  virtual void otherMouseDragged(const std::shared_ptr<NSEvent> &event);
  virtual void otherMouseUp(const std::shared_ptr<NSEvent> &event);
  virtual void scrollWheel(const std::shared_ptr<NSEvent> &event);
};
