#include "metal/ShaderSource.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace platform::metal {
namespace {

// Comments become spaces, so that token positions and lines stay put.
std::string withoutComments(const std::string &text) {
  std::string out = text;
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i] == '/' && out[i + 1] == '/') {
      for (; i < out.size() && out[i] != '\n'; ++i)
        out[i] = ' ';
    } else if (out[i] == '/' && out[i + 1] == '*') {
      size_t end = out.find("*/", i + 2);
      end = end == std::string::npos ? out.size() : end + 2;
      for (; i < end; ++i)
        if (out[i] != '\n')
          out[i] = ' ';
      --i;
    }
  }
  return out;
}

std::vector<std::string> tokenize(const std::string &text) {
  std::vector<std::string> tokens;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = text[i];
    if (std::isspace(c)) {
      ++i;
    } else if (c == '#') {
      // Preprocessor lines say nothing about entry points.
      while (i < text.size() && text[i] != '\n')
        ++i;
    } else if (std::isalnum(c) || c == '_' || c == '.') {
      size_t start = i;
      while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) ||
                                 text[i] == '_' || text[i] == '.'))
        ++i;
      tokens.push_back(text.substr(start, i - start));
    } else if ((c == '[' || c == ']') && i + 1 < text.size() && text[i + 1] == c) {
      tokens.push_back(text.substr(i, 2));
      i += 2;
    } else {
      tokens.push_back(std::string(1, static_cast<char>(c)));
      ++i;
    }
  }
  return tokens;
}

bool isIdentifier(const std::string &token) {
  return !token.empty() && (std::isalpha(static_cast<unsigned char>(token[0])) || token[0] == '_');
}

std::string join(const std::vector<std::string> &tokens) {
  std::string out;
  for (auto &token : tokens)
    out += (out.empty() ? "" : " ") + token;
  return out;
}

// One parameter or member: its type, name and the attribute in [[ ]], if any.
struct Declaration {
  std::string type;
  std::string name;
  std::string attribute;
  std::string attributeArgument;
};

Declaration parseDeclaration(const std::vector<std::string> &tokens) {
  Declaration d;
  std::vector<std::string> rest;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i] != "[[") {
      rest.push_back(tokens[i]);
      continue;
    }
    size_t end = i + 1;
    while (end < tokens.size() && tokens[end] != "]]")
      ++end;
    if (i + 1 < end)
      d.attribute = tokens[i + 1];
    if (i + 3 < end && tokens[i + 2] == "(")
      d.attributeArgument = tokens[i + 3];
    i = end;
  }
  if (!rest.empty() && isIdentifier(rest.back())) {
    d.name = rest.back();
    rest.pop_back();
  }
  d.type = join(rest);
  return d;
}

// Splits tokens[begin, end) at commas (or semicolons) outside brackets.
std::vector<std::vector<std::string>> split(const std::vector<std::string> &tokens, size_t begin,
                                            size_t end, const std::string &separator) {
  std::vector<std::vector<std::string>> parts(1);
  int depth = 0;
  for (size_t i = begin; i < end; ++i) {
    const auto &t = tokens[i];
    if (t == "(" || t == "[[" || t == "[" || t == "{" || t == "<")
      ++depth;
    else if (t == ")" || t == "]]" || t == "]" || t == "}" || t == ">")
      --depth;
    if (depth == 0 && t == separator)
      parts.emplace_back();
    else
      parts.back().push_back(t);
  }
  if (parts.back().empty())
    parts.pop_back();
  return parts;
}

size_t matching(const std::vector<std::string> &tokens, size_t open, const std::string &opener,
                const std::string &closer) {
  int depth = 0;
  for (size_t i = open; i < tokens.size(); ++i) {
    if (tokens[i] == opener)
      ++depth;
    else if (tokens[i] == closer && --depth == 0)
      return i;
  }
  return tokens.size();
}

struct Function {
  MTLFunctionType type;
  std::string returnType;
  std::string name;
  std::vector<Declaration> parameters;
};

struct Parsed {
  std::vector<Function> functions;
  // Records by name with their members' names, and the member of each that
  // carries [[position]].
  std::map<std::string, std::string> positionMember;
  std::map<std::string, std::vector<std::string>> records;
};

Parsed parse(const std::vector<std::string> &tokens) {
  Parsed parsed;
  int depth = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const auto &t = tokens[i];
    if (t == "{")
      ++depth;
    else if (t == "}")
      --depth;
    if (depth != 0)
      continue;
    if (t == "struct" && i + 2 < tokens.size() && tokens[i + 2] == "{") {
      const std::string &name = tokens[i + 1];
      size_t close = matching(tokens, i + 2, "{", "}");
      auto &members = parsed.records[name];
      for (auto &member : split(tokens, i + 3, close, ";")) {
        auto d = parseDeclaration(member);
        members.push_back(d.name);
        if (d.attribute == "position")
          parsed.positionMember[name] = d.name;
      }
      i = close;
    } else if (t == "vertex" || t == "fragment") {
      size_t open = i + 1;
      while (open < tokens.size() && tokens[open] != "(" && tokens[open] != ";" &&
             tokens[open] != "{")
        ++open;
      if (open >= tokens.size() || tokens[open] != "(" || open < i + 3)
        continue;
      Function f;
      f.type = t == "vertex" ? MTLFunctionTypeVertex : MTLFunctionTypeFragment;
      f.name = tokens[open - 1];
      f.returnType = join({tokens.begin() + i + 1, tokens.begin() + open - 1});
      size_t close = matching(tokens, open, "(", ")");
      for (auto &parameter : split(tokens, open + 1, close, ","))
        f.parameters.push_back(parseDeclaration(parameter));
      parsed.functions.push_back(std::move(f));
      i = close;
    }
  }
  return parsed;
}

// "constant T &" read from a buffer pointer: dereference a T pointer; a
// pointer parameter takes the pointer itself.
std::string bufferArgument(const Declaration &d) {
  std::string type = d.type;
  std::string index = d.attributeArgument;
  if (!type.empty() && type.back() == '&') {
    type.back() = '*';
    return "*(" + type + ")(buffers[" + index + "])";
  }
  return "(" + type + ")(buffers[" + index + "])";
}

// The index of the first float of the record's [[position]] member, or -1.
std::string positionFloat(const Parsed &parsed, const std::string &record) {
  if (record == "float4")
    return "0";
  if (auto it = parsed.positionMember.find(record); it != parsed.positionMember.end())
    return "(int)(__builtin_offsetof(" + record + ", " + it->second + ") / 4)";
  return "-1";
}

std::string stageInfo(const Parsed &parsed, const std::string &record, unsigned mask,
                      const std::string &name) {
  std::string floats = record.empty() ? "0" : "sizeof(" + record + ") / 4";
  return "extern \"C\" __attribute__((visibility(\"default\"))) const metal_entry_info " +
         shaderInfoSymbol(name) + " = {" + floats + ", " + positionFloat(parsed, record) + ", " +
         std::to_string(mask) + "u};\n";
}

// The per-pixel loop of a fragment function. The buffers and the row are
// read once before it and each stage-in member is filled on its own, so
// that the loop body is the inlined shader alone and can be vectorised.
std::string fragmentWrapper(const Parsed &parsed, const Function &f, const std::string &stageIn,
                            const std::vector<std::string> &bufferArguments,
                            const std::string &call) {
  std::string text = "extern \"C\" __attribute__((visibility(\"default\"))) void " +
                     shaderEntrySymbol(f.name) +
                     "(const metal_fragment_row *row, const void *const *buffers, "
                     "float *__restrict out) {\n";
  for (size_t i = 0; i < bufferArguments.size(); ++i)
    text += "  auto &&buffer" + std::to_string(i) + " = " + bufferArguments[i] + ";\n";
  text += "  const int count = row->count;\n";
  if (!stageIn.empty()) {
    text += "  constexpr int floats = sizeof(" + stageIn +
            ") / 4;\n"
            "  constexpr int position = " +
            positionFloat(parsed, stageIn) +
            ";\n"
            "  const float x = row->x, y = row->y;\n"
            "  float start[floats + 1], step[floats + 1];\n"
            "  for (int k = 0; k <= floats; ++k) {\n"
            "    start[k] = row->start[k];\n"
            "    step[k] = row->step[k];\n"
            "  }\n";
  }
  text += "#pragma omp simd\n"
          "  for (int i = 0; i < count; ++i) {\n";
  if (!stageIn.empty()) {
    text += "    const float fi = (float)i;\n"
            "    const float inverseW = start[floats] + step[floats] * fi;\n"
            "    float values[floats];\n"
            "    for (int k = 0; k < floats; ++k)\n"
            "      values[k] = (start[k] + step[k] * fi) / inverseW;\n"
            "    if constexpr (position >= 0) {\n"
            "      values[position + 2] = values[position + 2] / values[position + 3];\n"
            "      values[position] = x + fi;\n"
            "      values[position + 1] = y;\n"
            "      values[position + 3] = inverseW;\n"
            "    }\n"
            "    " +
            stageIn + " in;\n";
    for (auto &member : parsed.records.at(stageIn))
      text += "    metal_stage_load(in." + member + ", values + __builtin_offsetof(" + stageIn +
              ", " + member + ") / 4);\n";
  }
  text += "    const float4 color = " + call +
          ";\n"
          "    out[4 * i] = color.x;\n"
          "    out[4 * i + 1] = color.y;\n"
          "    out[4 * i + 2] = color.z;\n"
          "    out[4 * i + 3] = color.w;\n"
          "  }\n}\n";
  return text;
}

} // namespace

std::string shaderEntrySymbol(const std::string &name) { return "metal_entry_" + name; }
std::string shaderInfoSymbol(const std::string &name) { return "metal_info_" + name; }

ShaderSourceResult prepareShaderSource(const std::string &text) {
  auto parsed = parse(tokenize(withoutComments(text)));
  std::string wrappers = "\n#include <metal_stage_abi>\n#include <metal_stage_values>\n";
  ShaderSource source;
  for (auto &f : parsed.functions) {
    std::vector<std::string> arguments, bufferArguments;
    std::string stageIn;
    unsigned mask = 0;
    for (auto &p : f.parameters) {
      if (p.attribute == "buffer") {
        const auto &digits = p.attributeArgument;
        bool numeric = !digits.empty() && digits.size() < 4 &&
                       digits.find_first_not_of("0123456789") == std::string::npos;
        unsigned index = numeric ? static_cast<unsigned>(std::stoul(digits)) : 31;
        if (index > 30)
          return {std::nullopt, f.name + ": buffer index '" + digits + "' is not one of 0 to 30"};
        mask |= 1u << index;
        if (f.type == MTLFunctionTypeFragment) {
          arguments.push_back("buffer" + std::to_string(bufferArguments.size()));
          bufferArguments.push_back(bufferArgument(p));
        } else {
          arguments.push_back(bufferArgument(p));
        }
      } else if (f.type == MTLFunctionTypeVertex && p.attribute == "vertex_id") {
        arguments.push_back("(" + p.type + ")vertexID");
      } else if (f.type == MTLFunctionTypeFragment && p.attribute == "stage_in" &&
                 parsed.records.count(p.type)) {
        stageIn = p.type;
        const auto &members = parsed.records.at(stageIn);
        if (std::find(members.begin(), members.end(), "") != members.end())
          return {std::nullopt, f.name + ": a member of '" + stageIn +
                                    "' is not a named vector or scalar the platform interpolates"};
        arguments.push_back("in");
      } else {
        return {std::nullopt, f.name + ": parameter '" + p.name + "' has a binding (" +
                                  (p.attribute.empty() ? "none" : p.attribute) +
                                  ") that this platform does not provide"};
      }
    }
    std::string call = f.name + "(";
    for (size_t i = 0; i < arguments.size(); ++i)
      call += (i ? ", " : "") + arguments[i];
    call += ")";
    if (f.type == MTLFunctionTypeVertex) {
      if (f.returnType != "float4" && !parsed.positionMember.count(f.returnType))
        return {std::nullopt, f.name + ": the vertex function's result has no [[position]] member"};
      wrappers += stageInfo(parsed, f.returnType, mask, f.name);
      wrappers += "extern \"C\" __attribute__((visibility(\"default\"))) void " +
                  shaderEntrySymbol(f.name) +
                  "(unsigned vertexID, const void *const *buffers, float *out) {\n"
                  "  " +
                  f.returnType + " result = " + call +
                  ";\n"
                  "  __builtin_memcpy(out, &result, sizeof result);\n}\n";
    } else {
      if (f.returnType != "float4")
        return {std::nullopt, f.name + ": the fragment function must return float4"};
      wrappers += stageInfo(parsed, stageIn, mask, f.name);
      wrappers += fragmentWrapper(parsed, f, stageIn, bufferArguments, call);
    }
    source.entryPoints.push_back({f.type, f.name});
  }
  // Compiler messages name the source as the platform's do.
  source.translationUnit = "#line 1 \"program_source\"\n" + text + wrappers;
  return {std::move(source), {}};
}

} // namespace platform::metal
