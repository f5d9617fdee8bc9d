#include "metal/MetalProtocols.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

struct ProtocolDeclaration {
  const char *name;
  // The protocol it incorporates, declared above it.
  const char *incorporated;
};

constexpr ProtocolDeclaration kProtocols[] = {
    {"MTLDevice", nullptr},
    {"MTLCommandQueue", nullptr},
    {"MTLLibrary", nullptr},
    {"MTLFunction", nullptr},
    {"MTLRenderPipelineState", nullptr},
    {"MTLCommandBuffer", nullptr},
    {"MTLCommandEncoder", nullptr},
    {"MTLRenderCommandEncoder", "MTLCommandEncoder"},
    {"MTLComputeCommandEncoder", "MTLCommandEncoder"},
    {"MTLComputePipelineState", nullptr},
    {"MTLResource", nullptr},
    {"MTLBuffer", "MTLResource"},
    {"MTLTexture", "MTLResource"},
    {"MTLDrawable", nullptr},
    {"CAMetalDrawable", "MTLDrawable"},
};

const std::map<std::string, Protocol *> &protocols() {
  static const auto *const made = [] {
    auto *byName = new std::map<std::string, Protocol *>;
    for (const auto &declaration : kProtocols) {
      Protocol *protocol = objc_allocateProtocol(declaration.name);
      if (declaration.incorporated)
        protocol_addProtocol(protocol, byName->at(declaration.incorporated));
      objc_registerProtocol(protocol);
      byName->emplace(declaration.name, protocol);
    }
    return byName;
  }();
  return *made;
}

} // namespace

namespace platform::metal {

void adoptProtocol(Class cls, const char *name) {
  auto it = protocols().find(name);
  if (it == protocols().end()) {
    std::fprintf(stderr, "Metal: no protocol %s\n", name);
    std::abort();
  }
  class_addProtocol(cls, it->second);
}

} // namespace platform::metal
