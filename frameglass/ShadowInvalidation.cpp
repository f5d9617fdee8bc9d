#include "ShadowInvalidation.h"

#include "ExportFailure.h"
#include "frameworks/Dispatch.h"

void invalidateShadowNowAndOnTheNextTurn(NS::Window *window) {
  window->invalidateShadow();
  dispatch_async_f(dispatch_get_main_queue(), window->retain(), [](void *context) {
    auto *held = static_cast<NS::Object *>(context);
    runCallback([&] { objc::as<NS::Window>(held)->invalidateShadow(); });
    held->release();
  });
}
