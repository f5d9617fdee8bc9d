#include "metal/BufferBinding.h"

#include "metal/MetalFault.h"

#include <cstring>
#include <string>

namespace platform::metal {

namespace {

void requireIndex(const char *call, NSUInteger index) {
  if (index > 30)
    metalFault(std::string(call) + ": index " + std::to_string(index) + " is above 30");
}

} // namespace

BufferBinding bytesBinding(const char *call, const void *bytes, NSUInteger length,
                           NSUInteger index) {
  requireIndex(call, index);
  // Metal's validation: bytes set inline are for small data, a buffer for more.
  constexpr NSUInteger kLargestBytes = 4096;
  if (length > kLargestBytes)
    metalFault(std::string(call) + ": " + std::to_string(length) +
               " bytes is more than the 4 KB bytes set inline may hold: use a buffer");
  auto copy = std::make_shared<std::vector<std::uint8_t>>(length);
  if (length)
    std::memcpy(copy->data(), bytes, length);
  return {copy, nullptr, 0};
}

BufferBinding bufferBinding(const char *call, const std::shared_ptr<MTLBuffer> &buffer,
                            NSUInteger offset, NSUInteger index,
                            const std::weak_ptr<MTLDevice> &device) {
  requireIndex(call, index);
  if (buffer && offset > buffer->length())
    metalFault(std::string(call) + ": the offset lies past the buffer's end");
  if (buffer && buffer->device() != device.lock())
    metalFault(std::string(call) + ": the buffer was made by another device than the command "
                                   "buffer's");
  return {nullptr, buffer, offset};
}

void requireBound(unsigned bufferMask, const BufferBindings &bindings, const char *reader) {
  for (unsigned i = 0; i < bindings.size(); ++i)
    if ((bufferMask & (1u << i)) && !bindings[i])
      metalFault(std::string(reader) + " reads buffer " + std::to_string(i) +
                 ", which is not bound");
}

} // namespace platform::metal
