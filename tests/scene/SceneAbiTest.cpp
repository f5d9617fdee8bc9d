#include "SceneExports.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

namespace {
nlohmann::json readAbi() {
  std::ifstream file(ABI_JSON);
  return nlohmann::json::parse(file);
}

// How a scene gives an argument of each C type; a window number is an
// int32 that a scene may give by the window's name.
ParameterType sceneTypeOf(const std::string &cType, const std::string &name) {
  static const std::map<std::string, ParameterType> kTypes{
      {"void *", ParameterType::Window},
      {"double", ParameterType::Number},
      {"bool", ParameterType::Boolean},
      {"int32_t", ParameterType::Integer},
      {"const double *", ParameterType::Rectangles},
      {"double *", ParameterType::NumbersOut},
      {"int32_t *", ParameterType::IntegerOut}};
  if (cType == "int32_t" && name == "window_id")
    return ParameterType::WindowNumber;
  return kTypes.at(cType);
}
} // namespace

TEST(SceneAbi, EveryExportThatAnswersANumberIsCallableWithTheHeadersParameters) {
  auto abi = readAbi();
  ASSERT_FALSE(abi["exports"].empty());
  for (auto &entry : abi["exports"]) {
    std::string name = entry["name"];
    const SceneExport *target = findSceneExport(name);
    if (entry["result"] == "const char *" || entry["result"] == "void") {
      // A scene logs numbers and truth values; a version or a shutdown is no
      // step.
      EXPECT_EQ(target, nullptr) << name;
      continue;
    }
    ASSERT_NE(target, nullptr) << name;
    EXPECT_STREQ(libraryFileName(target->library),
                 ("lib" + entry["library"].get<std::string>() + ".so").c_str());
    ASSERT_EQ(target->parameters.size(), entry["parameters"].size()) << name;
    for (std::size_t i = 0; i < target->parameters.size(); ++i) {
      auto &parameter = entry["parameters"][i];
      EXPECT_EQ(target->parameters[i].first, parameter["name"]) << name << " #" << i;
      EXPECT_EQ(target->parameters[i].second, sceneTypeOf(parameter["type"], parameter["name"]))
          << name << " " << parameter["name"];
    }
  }
}
