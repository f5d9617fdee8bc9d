#include "foundation/NSError.h"

std::shared_ptr<NSError> NSError::errorWithDomain(std::string domain, NSInteger code,
                                                  std::string localizedDescription) {
  return alloc<NSError>(std::move(domain), code, std::move(localizedDescription));
}

NS_IMPLEMENT_CLASS(NSError, NSObject) {}
