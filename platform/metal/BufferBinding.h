#pragma once

#include "metal/MTLBuffer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::metal {

// What a shader reads at one [[buffer(n)]] index: bytes copied when they
// were set, or a buffer from an offset, read as it is when the work runs.
struct BufferBinding {
  std::shared_ptr<std::vector<std::uint8_t>> bytes;
  std::shared_ptr<MTLBuffer> buffer;
  NSUInteger offset = 0;

  explicit operator bool() const { return bytes || buffer; }
  const void *address() const {
    if (bytes)
      return bytes->data();
    return buffer ? static_cast<const std::uint8_t *>(buffer->contents()) + offset : nullptr;
  }
  // The bytes it gives the shader, from the offset on.
  std::vector<std::uint8_t> contents() const {
    if (bytes)
      return *bytes;
    if (!buffer)
      return {};
    auto *begin = static_cast<const std::uint8_t *>(buffer->contents());
    return {begin + offset, begin + buffer->length()};
  }
};

using BufferBindings = std::array<BufferBinding, 31>;

// The addresses of the bound buffers, null where nothing is bound.
inline std::array<const void *, 31> bufferAddresses(const BufferBindings &bindings) {
  std::array<const void *, 31> addresses{};
  for (std::size_t i = 0; i < bindings.size(); ++i)
    addresses[i] = bindings[i].address();
  return addresses;
}

// A binding of bytes copied now, or of a buffer from an offset, for the call
// named; an index or offset Metal's validation refuses aborts, as does a
// buffer of another device than the command buffer's.
BufferBinding bytesBinding(const char *call, const void *bytes, NSUInteger length,
                           NSUInteger index);
BufferBinding bufferBinding(const char *call, const std::shared_ptr<MTLBuffer> &buffer,
                            NSUInteger offset, NSUInteger index,
                            const std::weak_ptr<MTLDevice> &device);

// Aborts unless every buffer index in the mask is bound.
void requireBound(unsigned bufferMask, const BufferBindings &bindings, const char *reader);

} // namespace platform::metal
