#pragma once

#include <string>

namespace platform::metal {

// A compiled library loaded into the process; unloaded with the last
// function or pipeline that uses it.
class ShaderModule {
public:
  explicit ShaderModule(void *handle) : handle_(handle) {}
  ShaderModule(const ShaderModule &) = delete;
  ShaderModule &operator=(const ShaderModule &) = delete;
  ~ShaderModule();

  void *symbol(const std::string &name) const;

private:
  void *handle_;
};

} // namespace platform::metal
