#include "metal/ShaderLanguage.h"

#include "metal/ShaderToolchain.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace platform::metal {
namespace {

const std::set<std::string> kAddressSpaces = {
    "device",   "constant",   "thread", "threadgroup", "threadgroup_imageblock",
    "ray_data", "object_data"};

// Words a declaration's type may be spelled with besides its name.
const std::set<std::string> kQualifiers = {"const", "volatile", "static", "inline", "metal", ":"};

const std::map<std::string, std::string> kLeftOut = {
    {"double", "type 'double' is not supported in Metal"},
    {"new", "'new' is not supported in Metal"},
    {"delete", "'delete' is not supported in Metal"},
    {"goto", "'goto' is not supported in Metal"},
    {"virtual", "virtual functions are not supported in Metal"},
    {"throw", "exceptions are not supported in Metal"},
    {"try", "exceptions are not supported in Metal"},
    {"catch", "exceptions are not supported in Metal"},
    {"dynamic_cast", "'dynamic_cast' is not supported in Metal"},
    {"typeid", "'typeid' is not supported in Metal"},
    {"thread_local", "'thread_local' is not supported in Metal"},
};

std::set<std::string> builtinTypes() {
  std::set<std::string> types = {"void", "auto", "size_t", "ptrdiff_t"};
  for (const char *scalar : {"bool", "char", "uchar", "short", "ushort", "int", "uint", "long",
                             "ulong", "half", "float", "unsigned", "signed"}) {
    types.insert(scalar);
    for (const char *n : {"2", "3", "4"}) {
      types.insert(std::string(scalar) + n);
      types.insert("packed_" + std::string(scalar) + n);
    }
  }
  for (const char *scalar : {"half", "float"})
    for (const char *columns : {"2", "3", "4"})
      for (const char *rows : {"2", "3", "4"})
        types.insert(std::string(scalar) + columns + "x" + rows);
  return types;
}

class Refusals {
public:
  explicit Refusals(const std::string &text) : text_(text) {}

  void add(size_t offset, const std::string &message) {
    size_t lineStart = text_.rfind('\n', offset == 0 ? 0 : offset - 1);
    lineStart = lineStart == std::string::npos || offset == 0 ? 0 : lineStart + 1;
    size_t line = 1 + static_cast<size_t>(std::count(
                          text_.begin(), text_.begin() + static_cast<long>(offset), '\n'));
    out_ << "program_source:" << line << ":" << offset - lineStart + 1 << ": " << message << "\n";
  }
  std::string str() const { return out_.str(); }

private:
  const std::string &text_;
  std::ostringstream out_;
};

// Only the shading language's own headers can be included.
void refuseHeaders(const std::string &text, Refusals &refusals) {
  std::set<std::string> known;
  for (auto &[name, body] : shaderHeaders())
    known.insert(name);
  for (size_t start = 0; start < text.size();) {
    size_t end = std::min(text.find('\n', start), text.size());
    size_t hash = text.find_first_not_of(" \t", start);
    if (hash < end && text[hash] == '#') {
      size_t word = text.find_first_not_of(" \t", hash + 1);
      if (word < end && text.compare(word, 7, "include") == 0) {
        size_t open = text.find_first_of("<\"", word + 7);
        size_t close = open < end ? text.find_first_of(">\"", open + 1) : std::string::npos;
        std::string name = close < end ? text.substr(open + 1, close - open - 1) : "";
        if (!known.count(name))
          refusals.add(open < end ? open : word, "fatal error: '" + name + "' file not found");
      }
    }
    start = end + 1;
  }
}

// A function defined at file scope: its name's token and its body's braces.
struct Definition {
  size_t name, open, close;
};

std::map<std::string, Definition> definitions(const std::vector<std::string> &t) {
  std::map<std::string, Definition> found;
  int depth = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == "{")
      ++depth;
    else if (t[i] == "}")
      --depth;
    if (depth != 0 || !isIdentifier(t[i]) || i + 1 >= t.size() || t[i + 1] != "(")
      continue;
    size_t close = matchingToken(t, i + 1, "(", ")");
    size_t body = close + 1;
    if (body < t.size() && t[body] == "const")
      ++body;
    if (body >= t.size() || t[body] != "{")
      continue;
    found.emplace(t[i], Definition{i, body, matchingToken(t, body, "{", "}")});
    i = body - 1;
  }
  return found;
}

// A function that calls itself, directly or through others.
void refuseRecursion(const ShaderTokens &tokens, Refusals &refusals) {
  const auto &t = tokens.text;
  auto functions = definitions(t);
  std::map<std::string, std::set<std::string>> calls;
  for (auto &[name, d] : functions)
    for (size_t k = d.open; k + 1 < d.close; ++k)
      if (t[k + 1] == "(" && functions.count(t[k]))
        calls[name].insert(t[k]);
  for (auto &function : functions) {
    const std::string &name = function.first;
    std::set<std::string> seen;
    std::function<bool(const std::string &)> reaches = [&](const std::string &from) {
      for (auto &callee : calls[from])
        if (callee == name || (seen.insert(callee).second && reaches(callee)))
          return true;
      return false;
    };
    if (reaches(name))
      refusals.add(tokens.offset[function.second.name],
                   "error: '" + name + "' calls itself: recursive function calls are not " +
                       "supported in Metal");
  }
}

// Record names the source declares, which pointers may point to.
std::set<std::string> declaredTypes(const std::vector<std::string> &t) {
  auto types = builtinTypes();
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i] == "struct" || t[i] == "class" || t[i] == "union" || t[i] == "using") {
      types.insert(t[i + 1]);
    } else if (t[i] == "typedef") {
      size_t end = std::find(t.begin() + static_cast<long>(i), t.end(), ";") - t.begin();
      types.insert(t[end - 1]);
    }
  }
  return types;
}

void refuseTokens(const ShaderTokens &tokens, Refusals &refusals) {
  const auto &t = tokens.text;
  const auto types = declaredTypes(t);
  for (size_t i = 0; i < t.size(); ++i) {
    if (auto it = kLeftOut.find(t[i]); it != kLeftOut.end()) {
      refusals.add(tokens.offset[i], "error: " + it->second);
    } else if (t[i] == "[") {
      // A bracket that follows no operand opens a lambda, not a subscript.
      bool subscript = i > 0 && ((isIdentifier(t[i - 1]) && t[i - 1] != "return") ||
                                 t[i - 1] == ")" || t[i - 1] == "]" || t[i - 1] == "]]");
      if (!subscript)
        refusals.add(tokens.offset[i], "error: lambda expressions are not supported in Metal");
    } else if (t[i] == "*" && i > 0) {
      // A type name right before the star makes it a pointer declarator.
      size_t j = i - 1;
      while (j > 0 && (t[j] == "const" || t[j] == "volatile" || t[j] == "*"))
        --j;
      if (!types.count(t[j]))
        continue;
      bool addressSpace = false;
      size_t k = j;
      while (k > 0 && (kQualifiers.count(t[k - 1]) || kAddressSpaces.count(t[k - 1]))) {
        --k;
        addressSpace = addressSpace || kAddressSpaces.count(t[k]);
      }
      for (size_t m = j; m < i; ++m)
        addressSpace = addressSpace || kAddressSpaces.count(t[m]);
      if (!addressSpace)
        refusals.add(tokens.offset[i],
                     "error: pointer type must have explicit address space qualifier");
    }
  }
}

} // namespace

std::string refusedOutsideMetal(const std::string &text, const ShaderTokens &tokens) {
  Refusals refusals(text);
  refuseHeaders(text, refusals);
  refuseTokens(tokens, refusals);
  refuseRecursion(tokens, refusals);
  return refusals.str();
}

} // namespace platform::metal
