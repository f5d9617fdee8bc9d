#include "VibrancyView.h"

bool hasIdentifier(NS::View *view, const char *identifier) {
  NS::String *own = view->identifier();
  return own && own->isEqualToString(NS::String::stringWithUTF8String(identifier));
}

NS::VisualEffectView *findVibrancyView(NS::View *view) {
  NS::Array *subviews = view->subviews();
  for (NSUInteger i = 0, n = subviews->count(); i < n; ++i) {
    NS::View *subview = subviewAt(subviews, i);
    if (subview->isKindOfClass(NS::VisualEffectView::cls()) &&
        hasIdentifier(subview, kVibrancyViewIdentifier))
      return objc::as<NS::VisualEffectView>(subview);
  }
  return nullptr;
}
