#pragma once

#include <memory>

class NSView;
class NSVisualEffectView;

inline constexpr char kVibrancyViewIdentifier[] = "VantorVibrancyView";

// The window's backdrop among the view's direct subviews: the first visual
// effect view tagged as ours, or nil.
std::shared_ptr<NSVisualEffectView> findVibrancyView(const NSView &view);
