#include "metal/ShaderSource.h"

#include "metal/EarlyTestSplit.h"
#include "metal/ShaderLanguage.h"
#include "metal/ShaderTokens.h"

#include <algorithm>
#include <map>

namespace platform::metal {
namespace {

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

struct Function {
  MTLFunctionType type;
  std::string returnType;
  std::string name;
  std::vector<Declaration> parameters;
  // Token indices of the stage keyword and of the parenthesis that opens
  // the parameters.
  size_t keyword, parametersOpen;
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
      size_t close = matchingToken(tokens, i + 2, "{", "}");
      auto &members = parsed.records[name];
      for (auto &member : split(tokens, i + 3, close, ";")) {
        auto d = parseDeclaration(member);
        members.push_back(d.name);
        if (d.attribute == "position")
          parsed.positionMember[name] = d.name;
      }
      i = close;
    } else if (t == "vertex" || t == "fragment" || t == "kernel") {
      size_t open = i + 1;
      while (open < tokens.size() && tokens[open] != "(" && tokens[open] != ";" &&
             tokens[open] != "{")
        ++open;
      if (open >= tokens.size() || tokens[open] != "(" || open < i + 3)
        continue;
      Function f;
      f.type = t == "vertex"     ? MTLFunctionTypeVertex
               : t == "fragment" ? MTLFunctionTypeFragment
                                 : MTLFunctionTypeKernel;
      f.name = tokens[open - 1];
      f.returnType = join({tokens.begin() + i + 1, tokens.begin() + open - 1});
      f.keyword = i;
      f.parametersOpen = open;
      size_t close = matchingToken(tokens, open, "(", ")");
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
                      const std::string &name, const std::string &earlyTest) {
  std::string floats = record.empty() ? "0" : "sizeof(" + record + ") / 4";
  return "extern \"C\" __attribute__((visibility(\"default\"))) const metal_entry_info " +
         shaderInfoSymbol(name) + " = {" + floats + ", " + positionFloat(parsed, record) + ", " +
         std::to_string(mask) + "u, " + earlyTest + "};\n";
}

// The per-pixel loop of a fragment function, from begin up to end: body
// runs for each pixel with its stage-in record in and leaves its colour in
// color. The buffers and the row are read once before the loop and each
// stage-in member is filled on its own, so that the loop body is the
// inlined shader alone and can be vectorised.
std::string fragmentLoop(const Parsed &parsed, const std::string &stageIn,
                         const std::vector<std::string> &bufferArguments, const std::string &body) {
  std::string text;
  for (size_t i = 0; i < bufferArguments.size(); ++i)
    text += "  auto &&buffer" + std::to_string(i) + " = " + bufferArguments[i] + ";\n";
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
          "  for (int i = begin; i < end; ++i) {\n";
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
  return text + body +
         "    out[4 * i] = color.x;\n"
         "    out[4 * i + 1] = color.y;\n"
         "    out[4 * i + 2] = color.z;\n"
         "    out[4 * i + 3] = color.w;\n"
         "  }\n}\n";
}

// The entry point of a fragment function and, when its early test is split
// off, the pass that runs the function up to that test.
std::string fragmentWrappers(const Parsed &parsed, const Function &f, const std::string &stageIn,
                             const std::vector<std::string> &bufferArguments,
                             const std::string &arguments, unsigned mask, bool split) {
  const std::string parameters =
      "(const metal_fragment_row *row, int begin, int end, const void *const *buffers, "
      "float *__restrict out";
  auto call = [&](const char *pass) {
    return "    bool metal_left = false;\n    const float4 color = " + f.name + "<" + pass + ">(" +
           arguments + (arguments.empty() ? "" : ", ") + "metal_left);\n";
  };
  std::string text;
  std::string earlyTest = "0";
  if (split) {
    earlyTest = "metal_early_" + f.name;
    text += "static void " + earlyTest + parameters + ", unsigned char *__restrict settled) {\n" +
            fragmentLoop(parsed, stageIn, bufferArguments,
                         call("true") + "    settled[i] = metal_left;\n");
  }
  text += "extern \"C\" __attribute__((visibility(\"default\"))) void " +
          shaderEntrySymbol(f.name) + parameters + ") {\n" +
          fragmentLoop(parsed, stageIn, bufferArguments,
                       split ? call("false")
                             : "    const float4 color = " + f.name + "(" + arguments + ");\n");
  return text + stageInfo(parsed, stageIn, mask, f.name, earlyTest);
}

} // namespace

std::string shaderEntrySymbol(const std::string &name) { return "metal_entry_" + name; }
std::string shaderInfoSymbol(const std::string &name) { return "metal_info_" + name; }

ShaderSourceResult prepareShaderSource(const std::string &text) {
  const auto tokens = tokenizeShader(text);
  if (auto refused = refusedOutsideMetal(text, tokens); !refused.empty())
    return {std::nullopt, refused};
  auto parsed = parse(tokens.text);
  std::vector<SourceInsertion> insertions;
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
      } else if (f.type == MTLFunctionTypeKernel && p.attribute == "thread_position_in_grid" &&
                 (p.type == "uint" || p.type == "unsigned int")) {
        arguments.push_back("(" + p.type + ")threadID");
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
    std::string argumentList;
    for (size_t i = 0; i < arguments.size(); ++i)
      argumentList += (i ? ", " : "") + arguments[i];
    const std::string call = f.name + "(" + argumentList + ")";
    if (f.type == MTLFunctionTypeKernel) {
      if (f.returnType != "void")
        return {std::nullopt, f.name + ": a kernel function returns void"};
      wrappers += stageInfo(parsed, "", mask, f.name, "0");
      wrappers += "extern \"C\" __attribute__((visibility(\"default\"))) void " +
                  shaderEntrySymbol(f.name) +
                  "(unsigned begin, unsigned end, const void *const *buffers) {\n"
                  "#pragma omp simd\n"
                  "  for (unsigned threadID = begin; threadID < end; ++threadID)\n"
                  "    " +
                  call + ";\n}\n";
    } else if (f.type == MTLFunctionTypeVertex) {
      if (f.returnType != "float4" && !parsed.positionMember.count(f.returnType))
        return {std::nullopt, f.name + ": the vertex function's result has no [[position]] member"};
      wrappers += stageInfo(parsed, f.returnType, mask, f.name, "0");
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
      auto split = splitEarlyTest(tokens, f.keyword, f.parametersOpen);
      insertions.insert(insertions.end(), split.begin(), split.end());
      wrappers +=
          fragmentWrappers(parsed, f, stageIn, bufferArguments, argumentList, mask, !split.empty());
    }
    source.entryPoints.push_back({f.type, f.name});
  }
  // Compiler messages name the source as the platform's do.
  source.translationUnit =
      "#line 1 \"program_source\"\n" + withInsertions(text, std::move(insertions)) + wrappers;
  return {std::move(source), {}};
}

} // namespace platform::metal
