#include "foundation/NSError.h"

#include "objc/Methods.h"

std::shared_ptr<NSError> NSError::errorWithDomain(std::string domain, NSInteger code,
                                                  std::string localizedDescription) {
  return alloc<NSError>(std::move(domain), code, std::move(localizedDescription));
}

NS_IMPLEMENT_CLASS(NSError, NSObject) {
  using namespace platform;
  method<&NSError::domain>(cls, "domain");
  method<&NSError::code>(cls, "code");
  method<&NSError::localizedDescription>(cls, "localizedDescription");
}
