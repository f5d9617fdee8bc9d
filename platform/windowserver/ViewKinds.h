#pragma once

#include "windowserver/DrawingContext.h"

class NSView;

namespace platform {

// What a view of a kind the platform draws itself shows over its layer's
// background, in the view's own coordinates. Each kind has its drawing
// function; views of other kinds draw nothing themselves.
void drawViewKindContents(const DrawingContext &context, const NSView &view);

void drawTitlebar(const DrawingContext &context, const NSView &titlebar);
void drawWindowButton(const DrawingContext &context, const NSView &button);
void drawVisualEffectView(const DrawingContext &context, const NSView &view);
void drawWebPage(const DrawingContext &context, const NSView &webView);

} // namespace platform
