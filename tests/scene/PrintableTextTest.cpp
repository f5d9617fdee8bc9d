#include "PrintableText.h"
#include "SceneFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct PrintableCase {
  std::string text, printed;
};

const PrintableCase kCases[] = {
    {"plain name", "plain name"},
    {std::string("cut\0here", 8), "cut\\x00here"},
    {"\x1b[2Jclear", "\\x1b[2Jclear"},
    {"title\x1b]0;x\x07", "title\\x1b]0;x\\x07"},
    {"line\nbreak\rtab\t", "line\\x0abreak\\x0dtab\\x09"},
    {"del\x7f", "del\\x7f"},
    {"c1 \xc2\x9b"
     "2J",
     "c1 \\xc2\\x9b2J"},
    {"\xc2\xa0 and \xc3\xa9 stay", "\xc2\xa0 and \xc3\xa9 stay"},
    {"ends in \xc2", "ends in \xc2"},
};
} // namespace

TEST(PrintableText, EscapesEveryControlCharacterAndNothingElse) {
  for (auto &c : kCases)
    EXPECT_EQ(printableText(c.text), c.printed) << c.printed;
}

using ScenePrintable = SceneFolder;

// What a scene names reaches the terminal and the log escaped, in the lines
// of a played scene and in the message of one refused.
TEST_F(ScenePrintable, NamesFromTheSceneArePrintedEscaped) {
  auto played =
      writeScene(R"({ "windows": { "m\u001b]0;T\u0007": { "frame": [100, 100, 400, 300] } },
    "timeline": [ { "call": "ensureWindowShadow", "args": { "window": "m\u001b]0;T\u0007" } } ] })");
  auto run = play(played, folder_ / "out");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
  EXPECT_NE(run.output.find("ensureWindowShadow(window: m\\x1b]0;T\\x07) -> true"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(readFile(folder_ / "out" / "log.txt").find('\x1b'), std::string::npos);

  auto refused = writeScene(
      R"({ "windows": { "w": { "frame": [0, 0, 100, 100] } }, "timeline": [ { "call": "nope\u0000x\u001b[2J" } ] })",
      "bad.json");
  run = play(refused, folder_ / "bad");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("unknown export \"nope\\x00x\\x1b[2J\""), std::string::npos)
      << run.output;
}
