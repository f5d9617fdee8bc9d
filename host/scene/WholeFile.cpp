#include "WholeFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {
// Hidden, and short whatever the final name's length.
std::filesystem::path temporaryNameBeside(const std::filesystem::path &path) {
  static std::atomic<unsigned> counter{0};
  return path.parent_path() /
         (".host-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".part");
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}
} // namespace

void writeWholeFile(const std::filesystem::path &path, std::string_view bytes) {
  auto part = temporaryNameBeside(path);
  int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0)
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
  bool written = writeAll(fd, bytes);
  int error = written || errno ? errno : EIO;
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && rename(part.c_str(), path.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    unlink(part.c_str());
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(error) +
                             "; the unfinished file was removed");
  }
}
