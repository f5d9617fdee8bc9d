#pragma once

#include "metal/MTLTypes.h"
#include "metal/ShaderModule.h"
#include "metal/include/metal_stage_abi"
#include "objc/NSObject.h"

#include <memory>
#include <string>

class MTLFunction : public NSObject {
  NS_CLASS(MTLFunction, NSObject)

public:
  MTLFunction(std::string name, MTLFunctionType type,
              std::shared_ptr<platform::metal::ShaderModule> module, void *entry,
              const metal_entry_info &info)
      : name_(std::move(name)), type_(type), module_(std::move(module)), entry_(entry),
        info_(info) {}

  const std::string &name() const { return name_; }
  MTLFunctionType functionType() const { return type_; }

  // The compiled entry point, called by the rasterizer.
  void *entry() const { return entry_; }
  const metal_entry_info &info() const { return info_; }

private:
  std::string name_;
  MTLFunctionType type_;
  std::shared_ptr<platform::metal::ShaderModule> module_;
  void *entry_;
  metal_entry_info info_;
};
