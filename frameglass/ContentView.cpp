#include "ContentView.h"

#include "ExportReason.h"

NS::View *contentViewOf(NS::Window *window) {
  NS::View *content = window->contentView();
  if (!content)
    failBecause("the window has no content view");
  return content;
}
