#pragma once

#include "metal/MTLTypes.h"
#include "metal/MetalFault.h"
#include "objc/NSObject.h"

#include <array>
#include <memory>
#include <string>

namespace platform::metal {

// The eight colour attachments of a pipeline or a pass. Each is always
// there; setting one copies the given attachment's state into it.
template <class Attachment> class AttachmentArray {
public:
  static constexpr NSUInteger count = 8;

  AttachmentArray() {
    for (auto &attachment : attachments_)
      attachment = alloc<Attachment>();
  }

  const std::shared_ptr<Attachment> &operator[](NSUInteger index) const {
    requireIndex(index);
    return attachments_[index];
  }

  // Nil restores the attachment's defaults.
  void set(const std::shared_ptr<Attachment> &attachment, NSUInteger index) {
    requireIndex(index);
    Attachment defaults;
    attachments_[index]->copyState(attachment ? *attachment : defaults);
  }

private:
  static void requireIndex(NSUInteger index) {
    if (index >= count)
      metalFault("colour attachment " + std::to_string(index) + " is beyond the last, " +
                 std::to_string(count - 1));
  }

  std::array<std::shared_ptr<Attachment>, count> attachments_;
};

} // namespace platform::metal
