#pragma once

#include "objc/NSObject.h"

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
};
