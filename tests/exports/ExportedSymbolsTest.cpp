#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

struct Library {
  const char *name;
  const char *file;
  const char *header;
  const char *exportMacro;
  // What the Apple linker is told to export, written by the build from the
  // header.
  const char *appleExportList;
};

const Library kLibraries[] = {
    {"frameglass", FRAMEGLASS_LIBRARY, PUBLIC_HEADERS "/frameglass.h", "FRAMEGLASS_EXPORT",
     EXPORT_LISTS "/frameglass.exp"},
    {"buttonbridge", BUTTONBRIDGE_LIBRARY, PUBLIC_HEADERS "/buttonbridge.h", "BUTTONBRIDGE_EXPORT",
     EXPORT_LISTS "/buttonbridge.exp"},
};

void PrintTo(const Library &library, std::ostream *os) { *os << library.name; }

// The functions the header declares with the library's export macro.
std::set<std::string> declaredExports(const Library &library) {
  std::ifstream file(library.header);
  std::stringstream text;
  text << file.rdbuf();
  std::string source = text.str();
  // Declarations start a line with the macro; its definition does not.
  std::string pattern = "\n";
  pattern += library.exportMacro;
  pattern += R"(\s+[^;(]*?\b(\w+)\s*\()";
  std::regex declaration(pattern);
  std::set<std::string> names;
  for (std::sregex_iterator it(source.begin(), source.end(), declaration), end; it != end; ++it)
    names.insert((*it)[1]);
  return names;
}

// Every symbol the library defines in its dynamic symbol table.
std::set<std::string> definedDynamicSymbols(const Library &library) {
  std::string command = std::string("nm -D --defined-only ") + library.file;
  std::set<std::string> names;
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe)
    return names;
  std::array<char, 1024> line;
  while (std::fgets(line.data(), line.size(), pipe)) {
    std::istringstream fields(line.data());
    std::string field, last;
    while (fields >> field)
      last = field;
    names.insert(last);
  }
  EXPECT_EQ(pclose(pipe), 0) << command;
  return names;
}

// The Apple linker's symbol names, one a line, back in C: without the
// leading underscore Mach-O gives them.
std::set<std::string> appleExportedFunctions(const Library &library) {
  std::ifstream file(library.appleExportList);
  std::set<std::string> names;
  for (std::string line; std::getline(file, line);) {
    EXPECT_EQ(line.rfind('_', 0), 0u) << line;
    names.insert(line.substr(1));
  }
  return names;
}

class ExportedSymbols : public ::testing::TestWithParam<Library> {};

} // namespace

TEST_P(ExportedSymbols, AreExactlyTheFunctionsOfThePublicHeader) {
  auto declared = declaredExports(GetParam());
  ASSERT_FALSE(declared.empty()) << GetParam().header;
  EXPECT_EQ(definedDynamicSymbols(GetParam()), declared);
}

TEST_P(ExportedSymbols, OnAMacAreListedForTheLinkerFromThePublicHeader) {
  auto declared = declaredExports(GetParam());
  ASSERT_FALSE(declared.empty()) << GetParam().header;
  EXPECT_EQ(appleExportedFunctions(GetParam()), declared);
}

INSTANTIATE_TEST_SUITE_P(Libraries, ExportedSymbols, ::testing::ValuesIn(kLibraries),
                         [](const auto &info) { return std::string(info.param.name); });
