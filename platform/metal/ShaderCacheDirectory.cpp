#include "metal/ShaderCacheDirectory.h"

#include "metal/ContentHash.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform::metal {
namespace {

std::string octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

std::string failure(const std::string &what, const std::string &path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

// Empty when the folder open on fd may lead to the cache: this user's or
// root's, writable by nobody else. The cache folder itself is this user's
// alone.
std::string checkFolder(int fd, const std::string &path, bool isCache) {
  struct stat info {};
  if (fstat(fd, &info) != 0)
    return failure("examine", path);
  if (info.st_uid != geteuid() && (isCache || info.st_uid != 0))
    return "the shader cache folder " + path + " belongs to another user";
  if (isCache && (info.st_mode & 077) != 0)
    return "the shader cache folder " + path + " is open to other users (mode " +
           octal(info.st_mode) + ")";
  if ((info.st_mode & 022) != 0)
    return "the shader cache folder " + path + " is writable by other users (mode " +
           octal(info.st_mode) + ")";
  return {};
}

// Why name in the folder fd could not be opened without following a link.
std::string openFailure(int fd, const std::string &name, const std::string &path) {
  int error = errno;
  struct stat info {};
  if (fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(info.st_mode))
      return path + " is a symbolic link";
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
      return path + " is neither a folder nor a file";
  }
  errno = error;
  return failure("open", path);
}

// False too for a file of more than most bytes, which is read no further.
bool readAll(int fd, std::string &contents, std::size_t most) {
  contents.clear();
  char buffer[65536];
  for (off_t offset = 0; contents.size() <= most;) {
    ssize_t n = pread(fd, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return false;
    if (n == 0)
      return true;
    contents.append(buffer, static_cast<std::size_t>(n));
    offset += n;
  }
  return false;
}

// What is recorded beside an object: its size and digest.
std::string recordOf(const std::string &object) {
  ContentHash hash;
  hash.add(object);
  return std::to_string(object.size()) + " " + hash.hex() + "\n";
}

// A record is a size and a digest on one line.
constexpr std::size_t kMostRecordBytes = 256;

// The size a record gives, -1 for a record that gives none.
long long recordedSize(const std::string &record) {
  long long size = -1;
  auto [end, error] = std::from_chars(record.data(), record.data() + record.size(), size);
  return error == std::errc() && end != record.data() + record.size() && *end == ' ' ? size : -1;
}

long long sizeOf(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

// A regular file of this user's that nobody else may write.
bool isOwnFile(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 022) == 0;
}

// The process that made a temporary file, from its name stem.PID.N.extension;
// 0 for any other name.
pid_t makerOf(const std::string &name) {
  auto digitsAt = [&](std::size_t start, std::size_t &end) {
    end = name.find('.', start);
    return end != std::string::npos && end > start &&
           name.find_first_not_of("0123456789", start) == end;
  };
  std::size_t pidEnd = 0, counterEnd = 0, stemEnd = name.find('.');
  if (stemEnd == 0 || stemEnd == std::string::npos || !digitsAt(stemEnd + 1, pidEnd) ||
      !digitsAt(pidEnd + 1, counterEnd) || pidEnd - stemEnd > 10)
    return 0;
  return static_cast<pid_t>(std::stol(name.substr(stemEnd + 1, pidEnd - stemEnd - 1)));
}

std::string objectName(const std::string &key) { return key + ".so"; }
std::string recordName(const std::string &key) { return key + ".sum"; }

} // namespace

std::optional<ShaderCacheDirectory> ShaderCacheDirectory::open(const ShaderCacheLocation &location,
                                                               std::string &problem) {
  const std::string &root = location.root;
  constexpr int kFolder = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  int fd = ::open(root.c_str(), kFolder);
  if (fd < 0 && errno == ENOENT && location.rootMayBeMade && mkdir(root.c_str(), 0700) == 0)
    fd = ::open(root.c_str(), kFolder);
  if (fd < 0) {
    problem = errno == ENOENT ? "the folder " + root + " for the shader cache does not exist"
                              : failure("open the folder", root);
    return std::nullopt;
  }
  ShaderCacheDirectory directory(fd, root);
  if (problem = checkFolder(fd, root, location.below.empty()); !problem.empty())
    return std::nullopt;
  for (std::size_t i = 0; i < location.below.size(); ++i) {
    const std::string &name = location.below[i];
    std::string path = directory.path_ + "/" + name;
    if (mkdirat(directory.descriptor_, name.c_str(), 0700) != 0 && errno != EEXIST) {
      problem = failure("create", path);
      return std::nullopt;
    }
    int child = openat(directory.descriptor_, name.c_str(), kFolder | O_NOFOLLOW);
    if (child < 0) {
      problem = openFailure(directory.descriptor_, name, path);
      return std::nullopt;
    }
    close(directory.descriptor_);
    directory.descriptor_ = child;
    directory.path_ = path;
    if (problem = checkFolder(child, path, i + 1 == location.below.size()); !problem.empty())
      return std::nullopt;
  }
  return directory;
}

ShaderCacheDirectory::ShaderCacheDirectory(ShaderCacheDirectory &&other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}

ShaderCacheDirectory::~ShaderCacheDirectory() {
  if (descriptor_ >= 0)
    close(descriptor_);
}

std::shared_ptr<ShaderModule> ShaderCacheDirectory::load(const std::string &key,
                                                         std::string &problem) const {
  std::string name = objectName(key), path = path_ + "/" + name;
  // Never waits: a pipe or a device planted there is refused below.
  int fd = openat(descriptor_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT)
      problem = openFailure(descriptor_, name, path);
    return nullptr;
  }
  std::string object;
  std::optional<std::string> record;
  if (!isOwnFile(fd)) {
    problem = "the cached shader " + path + " is not a file of this user's alone";
  } else if (record = read(recordName(key), kMostRecordBytes); !record) {
    problem = "the cached shader " + path + " has no record of its size and digest";
  } else if (long long size = sizeOf(fd); size != recordedSize(*record)) {
    // Told by its size, before a byte of a file of any size is read.
    problem = "the cached shader " + path + " does not match its record (" + std::to_string(size) +
              " bytes)";
  } else if (!readAll(fd, object, static_cast<std::size_t>(size))) {
    problem = failure("read", path);
  } else if (*record != recordOf(object)) {
    problem = "the cached shader " + path + " does not match its record (" +
              std::to_string(object.size()) + " bytes)";
  }
  if (!problem.empty()) {
    close(fd);
    return nullptr;
  }
  auto module = ShaderModule::load(fd, problem);
  if (!module)
    problem = "cannot load the cached shader " + path + ": " + problem;
  return module;
}

std::shared_ptr<ShaderModule> ShaderCacheDirectory::store(const std::string &built,
                                                          const std::string &key,
                                                          std::string &problem) const {
  std::string object, builtRecord = built + ".sum";
  int fd = openat(descriptor_, built.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 || !isOwnFile(fd) || !readAll(fd, object, SIZE_MAX)) {
    problem = failure("read", path_ + "/" + built);
  } else if (create(builtRecord, recordOf(object), problem)) {
    // The record is made under a name of the builder's own too, and each
    // file is renamed into place whole; the lock keeps another process's
    // pair of renames from interleaving with this one.
    flock(descriptor_, LOCK_EX);
    const std::pair<std::string, std::string> renames[] = {{built, objectName(key)},
                                                           {builtRecord, recordName(key)}};
    for (auto &[from, to] : renames)
      if (problem.empty() && renameat(descriptor_, from.c_str(), descriptor_, to.c_str()) != 0)
        problem = failure("store", path_ + "/" + to);
    flock(descriptor_, LOCK_UN);
  }
  remove(built);
  remove(builtRecord);
  if (!problem.empty()) {
    if (fd >= 0)
      close(fd);
    return nullptr;
  }
  // What this process built, whatever another may have filed since.
  auto module = ShaderModule::load(fd, problem);
  if (!module)
    problem = "cannot load the shader built in " + path_ + ": " + problem;
  return module;
}

bool ShaderCacheDirectory::create(const std::string &name, const std::string &contents,
                                  std::string &problem) const {
  std::string path = path_ + "/" + name;
  int fd =
      openat(descriptor_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    problem = failure("create", path);
    return false;
  }
  for (std::size_t written = 0; written < contents.size();) {
    ssize_t n = write(fd, contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      problem = failure("write", path);
      close(fd);
      remove(name);
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0) {
    problem = failure("write", path);
    remove(name);
    return false;
  }
  return true;
}

bool ShaderCacheDirectory::replace(const std::string &name, const std::string &contents,
                                   std::string &problem) const {
  std::string temporary = temporaryName(name, "tmp");
  if (!create(temporary, contents, problem))
    return false;
  if (renameat(descriptor_, temporary.c_str(), descriptor_, name.c_str()) != 0) {
    problem = failure("write", path_ + "/" + name);
    remove(temporary);
    return false;
  }
  return true;
}

std::optional<std::string> ShaderCacheDirectory::read(const std::string &name,
                                                      std::size_t most) const {
  int fd = openat(descriptor_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return std::nullopt;
  std::string contents;
  bool whole = isOwnFile(fd) && readAll(fd, contents, most);
  close(fd);
  if (!whole)
    return std::nullopt;
  return contents;
}

void ShaderCacheDirectory::remove(const std::string &name) const {
  unlinkat(descriptor_, name.c_str(), 0);
}

std::optional<ShaderCacheDirectory> ShaderCacheDirectory::folder(const std::string &name,
                                                                 std::string &problem) const {
  std::string path = path_ + "/" + name;
  if (mkdirat(descriptor_, name.c_str(), 0700) != 0 && errno != EEXIST) {
    problem = failure("create", path);
    return std::nullopt;
  }
  int fd = openat(descriptor_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    problem = openFailure(descriptor_, name, path);
    return std::nullopt;
  }
  ShaderCacheDirectory folder(fd, path);
  if (problem = checkFolder(fd, path, true); !problem.empty())
    return std::nullopt;
  return folder;
}

std::string ShaderCacheDirectory::temporaryName(const std::string &stem,
                                                const std::string &extension) {
  static std::atomic<unsigned> counter{0};
  return stem + "." + std::to_string(getpid()) + "." + std::to_string(counter++) + "." + extension;
}

void ShaderCacheDirectory::removeLeftovers() const {
  int listed = openat(descriptor_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR *entries = listed >= 0 ? fdopendir(listed) : nullptr;
  if (!entries) {
    if (listed >= 0)
      close(listed);
    return;
  }
  while (dirent *entry = readdir(entries)) {
    pid_t maker = makerOf(entry->d_name);
    if (maker > 0 && kill(maker, 0) != 0 && errno == ESRCH)
      remove(entry->d_name);
  }
  closedir(entries);
}

} // namespace platform::metal
