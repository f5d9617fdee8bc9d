#pragma once

#include "objc/NSObject.h"

#include <memory>

class CAMetalDrawable;

// Groups layer changes. With actions disabled, property changes start no
// implicit animation. Transactions nest; each begin needs its commit.
class CATransaction : public NSObject {
  NS_CLASS(CATransaction, NSObject)

public:
  static void begin();
  static void commit();
  static bool disableActions();
  static void setDisableActions(bool disable);
  // Depth of the open transactions, 0 outside any.
  static int depth();
  // The drawable goes on screen as the outermost open transaction commits,
  // or at once outside any, as the window server shows a transaction: once
  // the GPU has done the work committed so far.
  static void presentAtCommit(const std::shared_ptr<CAMetalDrawable> &drawable);

private:
  static void showPresents();
};
