#pragma once

#include "foundation/CGGeometry.h"
#include "objc/NSObject.h"

#include <memory>
#include <string>

// The user-info dictionary is reduced to the one entry callers read, the
// localized description.
class NSError : public NSObject {
  NS_CLASS(NSError, NSObject)

public:
  NSError(std::string domain, NSInteger code, std::string localizedDescription)
      : domain_(std::move(domain)), code_(code), description_(std::move(localizedDescription)) {}

  static std::shared_ptr<NSError> errorWithDomain(std::string domain, NSInteger code,
                                                  std::string localizedDescription);

  const std::string &domain() const { return domain_; }
  NSInteger code() const { return code_; }
  const std::string &localizedDescription() const { return description_; }

private:
  std::string domain_;
  NSInteger code_;
  std::string description_;
};
