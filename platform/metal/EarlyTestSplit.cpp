#include "metal/EarlyTestSplit.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace platform::metal {
namespace {

using Tokens = std::vector<std::string>;

bool opens(const std::string &token) { return token == "(" || token == "[" || token == "{"; }
bool closes(const std::string &token) { return token == ")" || token == "]" || token == "}"; }

// The first ';' at the nesting depth of from, or end.
size_t statementEnd(const Tokens &tokens, size_t from, size_t end) {
  int depth = 0;
  for (size_t i = from; i < end; ++i) {
    if (opens(tokens[i]))
      ++depth;
    else if (closes(tokens[i]) && --depth < 0)
      return end;
    else if (depth == 0 && tokens[i] == ";")
      return i;
  }
  return end;
}

// "if (test) return value;": the parentheses around the test and the
// statement's last token.
struct EarlyReturn {
  size_t testOpen, testClose, last;
};

std::optional<EarlyReturn> findEarlyReturn(const Tokens &tokens, size_t bodyOpen,
                                           size_t bodyClose) {
  int depth = 0;
  for (size_t i = bodyOpen + 1; i < bodyClose; ++i) {
    if (opens(tokens[i])) {
      ++depth;
      continue;
    }
    if (closes(tokens[i])) {
      --depth;
      continue;
    }
    if (depth != 0 || tokens[i] != "if")
      continue;
    if (tokens[i + 1] != "(")
      return std::nullopt;
    size_t testClose = matchingToken(tokens, i + 1, "(", ")");
    bool braced = testClose + 1 < bodyClose && tokens[testClose + 1] == "{";
    size_t result = testClose + (braced ? 2 : 1);
    if (result >= bodyClose || tokens[result] != "return")
      return std::nullopt;
    size_t last = statementEnd(tokens, result, bodyClose);
    if (braced && last + 1 < bodyClose && tokens[last + 1] == "}")
      ++last;
    else if (braced)
      return std::nullopt;
    if (last >= bodyClose || tokens[last + 1] == "else")
      return std::nullopt;
    return EarlyReturn{i + 1, testClose, last};
  }
  return std::nullopt;
}

// A rough measure of the work of a stretch of tokens: one for each token,
// and for each call of a function that the source defines, that function's
// measure, as the call is inlined. Loops count once.
class WorkMeasure {
public:
  explicit WorkMeasure(const Tokens &tokens) : tokens_(tokens) {
    int depth = 0;
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
      if (tokens[i] == "{") {
        ++depth;
      } else if (tokens[i] == "}") {
        --depth;
      } else if (depth == 0 && isIdentifier(tokens[i]) && tokens[i + 1] == "(") {
        size_t close = matchingToken(tokens, i + 1, "(", ")");
        if (close + 1 < tokens.size() && tokens[close + 1] == "{") {
          size_t end = matchingToken(tokens, close + 1, "{", "}");
          bodies_[tokens[i]] = {close + 1, end};
          i = end;
        }
      }
    }
  }

  size_t of(size_t begin, size_t end) {
    size_t work = 0;
    for (size_t i = begin; i < end; ++i) {
      ++work;
      if (i + 1 < end && tokens_[i + 1] == "(")
        work += ofFunction(tokens_[i]);
    }
    return work;
  }

private:
  size_t ofFunction(const std::string &name) {
    auto body = bodies_.find(name);
    if (body == bodies_.end() || measuring_.contains(name))
      return 0;
    if (auto known = known_.find(name); known != known_.end())
      return known->second;
    measuring_.insert(name);
    size_t work = of(body->second.first, body->second.second + 1);
    measuring_.erase(name);
    return known_[name] = work;
  }

  const Tokens &tokens_;
  std::map<std::string, std::pair<size_t, size_t>> bodies_;
  std::map<std::string, size_t> known_;
  std::set<std::string> measuring_;
};

} // namespace

std::vector<SourceInsertion> splitEarlyTest(const ShaderTokens &shader, size_t keyword,
                                            size_t parametersOpen) {
  const Tokens &tokens = shader.text;
  size_t parametersClose = matchingToken(tokens, parametersOpen, "(", ")");
  size_t bodyOpen = parametersClose + 1;
  if (bodyOpen >= tokens.size() || tokens[bodyOpen] != "{")
    return {};
  size_t bodyClose = matchingToken(tokens, bodyOpen, "{", "}");
  if (bodyClose >= tokens.size())
    return {};
  auto early = findEarlyReturn(tokens, bodyOpen, bodyClose);
  if (!early)
    return {};
  // Every pixel pays for the work up to the test once more; it must be a
  // small part of the whole to pay off when few pixels leave.
  WorkMeasure work(tokens);
  if (4 * work.of(bodyOpen, early->last + 1) > work.of(bodyOpen, bodyClose + 1))
    return {};
  const auto &at = shader.offset;
  bool hasParameters = parametersClose > parametersOpen + 1;
  return {
      {at[keyword], "template <bool metal_early_pass> "},
      {at[parametersClose], hasParameters ? ", bool &metal_left" : "bool &metal_left"},
      {at[early->testOpen - 1], "if constexpr (metal_early_pass) "},
      {at[early->testOpen] + 1, "(metal_left = static_cast<bool>("},
      {at[early->testClose], "))"},
      {at[early->last] + tokens[early->last].size(),
       " if constexpr (metal_early_pass) return float4(0.0f);"},
  };
}

std::string withInsertions(std::string text, std::vector<SourceInsertion> insertions) {
  std::sort(insertions.begin(), insertions.end(),
            [](const auto &a, const auto &b) { return a.offset > b.offset; });
  for (auto &insertion : insertions)
    text.insert(insertion.offset, insertion.text);
  return text;
}

} // namespace platform::metal
