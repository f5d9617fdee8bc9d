#pragma once

#include <filesystem>
#include <string_view>

// Writes bytes to path whole or not at all: under a temporary name of its
// own in the same folder, renamed to path once every byte is written, so no
// file under a final name is ever cut short, even by a kill. A write that
// fails removes its temporary file and throws std::runtime_error naming path
// and the reason.
void writeWholeFile(const std::filesystem::path &path, std::string_view bytes);
