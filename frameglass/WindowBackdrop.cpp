#include "WindowBackdrop.h"

#include "ContentView.h"
#include "ExportReason.h"
#include "ShadowInvalidation.h"
#include "VibrancyMemory.h"
#include "VibrancyView.h"

NS::View *findGlassView(NS::View *content) {
  NS::Array *subviews = content->subviews();
  for (NSUInteger i = 0, n = subviews->count(); i < n; ++i)
    if (NS::View *subview = subviewAt(subviews, i); hasIdentifier(subview, kGlassViewIdentifier))
      return subview;
  return nullptr;
}

void makeSeeThrough(NS::Window *window) {
  rememberWindowLook(window);
  window->setOpaque(false);
  NS::View *content = contentViewOf(window);
  window->setBackgroundColor(content && showsBackdropInRegions(content)
                                 ? rememberedBackgroundColor(window)
                                 : NS::Color::clearColor());
  window->setTitlebarAppearsTransparent(true);
  window->setHasShadow(true);
}

void placeBehindContent(NS::View *content, NS::View *view) {
  NS::Array *subviews = content->subviews();
  if (subviews->count() == 0)
    content->addSubview(view);
  else
    content->addSubview(view, NSWindowBelow, subviewAt(subviews, 0));
}

bool removeWindowBackdrop(NS::Window *window) {
  NS::View *content = contentViewOf(window);
  if (!content)
    return false;
  bool found = false;
  // A tint lives inside its backdrop and goes with it.
  for (NS::View *backdrop :
       {static_cast<NS::View *>(findVibrancyView(content)), findGlassView(content)})
    if (backdrop) {
      backdrop->removeFromSuperview();
      found = true;
    }
  if (!found) {
    failBecause("the window has neither a backdrop of enableWindowVibrancy nor glass");
    return false;
  }
  restoreWindowLook(window);
  invalidateShadowNowAndOnTheNextTurn(window);
  return true;
}
