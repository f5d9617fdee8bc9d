#pragma once

#include <memory>
#include <string>

namespace platform::metal {

// A compiled library loaded into the process through a descriptor of its
// file; unloaded with the last function or pipeline that uses it.
class ShaderModule {
public:
  // Takes over descriptor; null, with error set, when the loader refuses it.
  static std::shared_ptr<ShaderModule> load(int descriptor, std::string &error);

  ShaderModule(void *handle, int descriptor) : handle_(handle), descriptor_(descriptor) {}
  ShaderModule(const ShaderModule &) = delete;
  ShaderModule &operator=(const ShaderModule &) = delete;
  ~ShaderModule();

  void *symbol(const std::string &name) const;

private:
  void *handle_;
  int descriptor_;
};

} // namespace platform::metal
