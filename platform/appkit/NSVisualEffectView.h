#pragma once

#include "appkit/NSView.h"

enum NSVisualEffectMaterial : NSInteger {
  NSVisualEffectMaterialAppearanceBased = 0,
  NSVisualEffectMaterialTitlebar = 3,
  NSVisualEffectMaterialSelection = 4,
  NSVisualEffectMaterialMenu = 5,
  NSVisualEffectMaterialPopover = 6,
  NSVisualEffectMaterialSidebar = 7,
  NSVisualEffectMaterialHeaderView = 10,
  NSVisualEffectMaterialSheet = 11,
  NSVisualEffectMaterialWindowBackground = 12,
  NSVisualEffectMaterialHUDWindow = 13,
  NSVisualEffectMaterialFullScreenUI = 15,
  NSVisualEffectMaterialToolTip = 17,
  NSVisualEffectMaterialContentBackground = 18,
  NSVisualEffectMaterialUnderWindowBackground = 21,
  NSVisualEffectMaterialUnderPageBackground = 22,
};

enum NSVisualEffectBlendingMode : NSInteger {
  NSVisualEffectBlendingModeBehindWindow = 0,
  NSVisualEffectBlendingModeWithinWindow = 1,
};

enum NSVisualEffectState : NSInteger {
  NSVisualEffectStateFollowsWindowActiveState = 0,
  NSVisualEffectStateActive = 1,
  NSVisualEffectStateInactive = 2,
};

// A view that shows a blurred material; the window server draws it.
class NSVisualEffectView : public NSView {
  NS_CLASS(NSVisualEffectView, NSView)

public:
  NSVisualEffectMaterial material() const { return material_; }
  void setMaterial(NSVisualEffectMaterial material);
  NSVisualEffectBlendingMode blendingMode() const { return blendingMode_; }
  void setBlendingMode(NSVisualEffectBlendingMode mode);
  NSVisualEffectState state() const { return state_; }
  void setState(NSVisualEffectState state);

private:
  NSVisualEffectMaterial material_ = NSVisualEffectMaterialAppearanceBased;
  NSVisualEffectBlendingMode blendingMode_ = NSVisualEffectBlendingModeBehindWindow;
  NSVisualEffectState state_ = NSVisualEffectStateFollowsWindowActiveState;
};
