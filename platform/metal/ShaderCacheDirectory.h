#pragma once

#include "metal/ShaderCacheLocation.h"
#include "metal/ShaderModule.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace platform::metal {

// The cache folder, held open by descriptor once every folder from the root
// down has passed its check, so that what was checked is what is used: files
// are made, renamed and opened relative to it, never by path.
class ShaderCacheDirectory {
public:
  // Makes the missing folders below the root, mode 0700; nothing, with
  // problem saying why, when a folder on the way is not safe to use.
  static std::optional<ShaderCacheDirectory> open(const ShaderCacheLocation &location,
                                                  std::string &problem);

  ShaderCacheDirectory(ShaderCacheDirectory &&other) noexcept;
  ShaderCacheDirectory &operator=(ShaderCacheDirectory &&) = delete;
  ~ShaderCacheDirectory();

  const std::string &path() const { return path_; }
  int descriptor() const { return descriptor_; }

  // The object filed under key, loaded once it matches the size and digest
  // recorded beside it. Null when there is none; null with problem set when
  // the one there cannot be trusted.
  std::shared_ptr<ShaderModule> load(const std::string &key, std::string &problem) const;
  // Files the object made under the name built as key's, with its record,
  // and loads it; null with problem set when it cannot. The name built is
  // gone either way.
  std::shared_ptr<ShaderModule> store(const std::string &built, const std::string &key,
                                      std::string &problem) const;
  // A new file; fails when the name is taken.
  bool create(const std::string &name, const std::string &contents, std::string &problem) const;
  // A file written under a temporary name and renamed into place whole.
  bool replace(const std::string &name, const std::string &contents, std::string &problem) const;
  // The contents of a file there that is neither a link nor anything but
  // a regular file (never waited on, as a pipe would be) and holds at most
  // most bytes (no more is read); nothing when there is none such.
  std::optional<std::string> read(const std::string &name, std::size_t most) const;
  void remove(const std::string &name) const;

  // The folder of that name inside, made when missing and checked as this
  // one is: the user's alone and no link.
  std::optional<ShaderCacheDirectory> folder(const std::string &name, std::string &problem) const;

  // A name of this process's own for a file on its way to its place:
  // stem.PID.N.extension.
  static std::string temporaryName(const std::string &stem, const std::string &extension);
  // Removes the temporary files that processes which have ended left
  // behind, say a build that was killed.
  void removeLeftovers() const;

private:
  ShaderCacheDirectory(int descriptor, std::string path)
      : descriptor_(descriptor), path_(std::move(path)) {}

  int descriptor_;
  std::string path_;
};

} // namespace platform::metal
