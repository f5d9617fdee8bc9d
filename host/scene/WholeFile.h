#pragma once

#include <filesystem>
#include <string_view>

// A file that appears under its name whole or not at all: it is written
// under a temporary name of its own in the same folder and renamed to its
// name once every byte is in, so no file under a final name is ever cut
// short, even by a kill. Nothing is ever written through what lies at either
// name: the temporary file is made new (neither a link nor a file planted
// there is opened), and the rename replaces a link, a pipe or a file planted
// at the final name instead of writing into it. Failures throw
// std::runtime_error naming the final path and the reason; once the
// temporary file exists, a failure removes it, and says where it stays when
// it cannot be removed.
class WholeFile {
public:
  explicit WholeFile(std::filesystem::path path);
  WholeFile(const WholeFile &) = delete;
  WholeFile &operator=(const WholeFile &) = delete;
  // An unfinished file is removed.
  ~WholeFile();

  void append(std::string_view bytes);
  // Appends bytes whole or not at all: a failure takes back what of them
  // was written and throws, and the file stays unfinished with what it held
  // before, ready to be put under its name.
  void appendOrTakeBack(std::string_view bytes);
  // Puts the file under its name.
  void finish();

private:
  void write(std::string_view bytes);
  [[noreturn]] void fail(int error);

  std::filesystem::path path_;
  std::filesystem::path temporary_;
  int descriptor_ = -1;
};

// Writes bytes to path as a WholeFile.
void writeWholeFile(const std::filesystem::path &path, std::string_view bytes);
