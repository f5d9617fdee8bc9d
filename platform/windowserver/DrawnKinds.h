#pragma once

#include "windowserver/DrawingContext.h"

class CAMetalLayer;
class NSObject;
class NSView;

namespace platform {

// What a view or layer of a kind the platform draws itself shows over its
// layer's background, in its own coordinates. Each kind has its drawing
// function; objects of other kinds draw nothing themselves.
void drawKindContents(const DrawingContext &context, const NSObject &object);

void drawTitlebar(const DrawingContext &context, const NSView &titlebar);
void drawWindowButton(const DrawingContext &context, const NSView &button);
void drawVisualEffectView(const DrawingContext &context, const NSView &view);
void drawGlassEffectView(const DrawingContext &context, const NSView &view);
void drawWebPage(const DrawingContext &context, const NSView &webView);
void drawMetalLayer(const DrawingContext &context, const CAMetalLayer &layer);

} // namespace platform
