#include "ExportTrie.h"

#include "ByteReader.h"

#include <set>

namespace macho {
namespace {
constexpr std::uint64_t kKindMask = 0x3;
constexpr std::uint64_t kKindRegular = 0x0;
constexpr std::uint64_t kReexport = 0x08;
constexpr std::uint64_t kStubAndResolver = 0x10;
// Deeper than any name is long: a trie nested further is refused before the
// walk runs out of stack.
constexpr unsigned kDeepest = 4096;

struct TrieWalk {
  const ByteReader &reader;
  std::map<std::string, std::uint64_t> exports;
  std::set<std::uint64_t> visited;

  void node(std::uint64_t at, const std::string &prefix, unsigned depth = 0) {
    const char *what = "the export trie";
    if (depth > kDeepest)
      reader.fail("the export trie nests deeper than " + std::to_string(kDeepest) + " nodes");
    // Every node once: a trie that loops back is refused, not followed.
    if (!visited.insert(at).second)
      reader.fail("the export trie comes back to a node it has passed");
    auto terminalSize = reader.uleb(at, what);
    auto children = at + terminalSize;
    if (terminalSize) {
      auto flags = reader.uleb(at, what);
      if (flags & kReexport)
        reader.fail("export " + prefix + " is a re-export of another library");
      if (flags & kStubAndResolver)
        reader.fail("export " + prefix + " is resolved at run time by a function of its own");
      if ((flags & kKindMask) != kKindRegular)
        reader.fail("export " + prefix + " is not a plain address (kind " +
                    std::to_string(flags & kKindMask) + ")");
      exports[prefix] = reader.uleb(at, what);
    }
    auto count = reader.read<std::uint8_t>(children++, what);
    for (unsigned i = 0; i < count; ++i) {
      auto label = reader.cstring(children, what);
      children += label.size() + 1;
      node(reader.uleb(children, what), prefix + label, depth + 1);
    }
  }
};
} // namespace

std::map<std::string, std::uint64_t> readExports(const Slice &slice, const std::string &name) {
  if (!slice.exports.size)
    return {};
  ByteReader reader(slice.bytes.subspan(slice.exports.offset, slice.exports.size), name);
  TrieWalk walk{reader, {}, {}};
  walk.node(0, "");
  return walk.exports;
}

} // namespace macho
