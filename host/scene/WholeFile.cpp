#include "WholeFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {
// Hidden, and short whatever the final name's length.
std::filesystem::path temporaryNameBeside(const std::filesystem::path &path) {
  static std::atomic<unsigned> counter{0};
  return path.parent_path() /
         (".host-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".part");
}
} // namespace

WholeFile::WholeFile(std::filesystem::path path)
    : path_(std::move(path)), temporary_(temporaryNameBeside(path_)) {
  descriptor_ =
      open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor_ < 0)
    throw std::runtime_error("cannot write " + path_.string() + ": " + std::strerror(errno));
}

WholeFile::~WholeFile() {
  if (descriptor_ < 0)
    return;
  close(descriptor_);
  unlink(temporary_.c_str());
}

// Throws the reason, leaving the file as it is, when a write fails.
void WholeFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(descriptor_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      throw std::system_error(n < 0 ? errno : EIO, std::generic_category());
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void WholeFile::append(std::string_view bytes) {
  try {
    write(bytes);
  } catch (const std::system_error &error) {
    fail(error.code().value());
  }
}

void WholeFile::appendOrTakeBack(std::string_view bytes) {
  off_t before = lseek(descriptor_, 0, SEEK_CUR);
  try {
    write(bytes);
  } catch (const std::system_error &error) {
    // Shortening a file needs no room on the disk.
    if (before < 0 || ftruncate(descriptor_, before) != 0 ||
        lseek(descriptor_, before, SEEK_SET) != before)
      fail(error.code().value());
    throw std::runtime_error("cannot write " + path_.string() + ": " +
                             std::strerror(error.code().value()) + "; kept what it held before");
  }
}

void WholeFile::finish() {
  int descriptor = std::exchange(descriptor_, -1);
  if (close(descriptor) != 0 || rename(temporary_.c_str(), path_.c_str()) != 0)
    fail(errno);
}

void WholeFile::fail(int error) {
  if (descriptor_ >= 0)
    close(std::exchange(descriptor_, -1));
  std::string removal = "; the unfinished file was removed";
  if (unlink(temporary_.c_str()) != 0 && errno != ENOENT)
    removal = "; the unfinished file " + temporary_.string() +
              " could not be removed: " + std::strerror(errno);
  throw std::runtime_error("cannot write " + path_.string() + ": " + std::strerror(error) +
                           removal);
}

void writeWholeFile(const std::filesystem::path &path, std::string_view bytes) {
  WholeFile file(path);
  file.append(bytes);
  file.finish();
}
