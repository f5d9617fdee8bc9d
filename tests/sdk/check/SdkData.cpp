#include "SdkData.h"

#include <fstream>
#include <stdexcept>

namespace {

std::ifstream open(const std::filesystem::path &file) {
  std::ifstream in(file);
  if (!in)
    throw std::runtime_error("cannot read " + file.string());
  return in;
}

} // namespace

SdkData readSdkData(const std::filesystem::path &folder) {
  SdkData data;
  auto classes = open(folder / "classes.tsv");
  data.tables.readClasses(classes);
  auto conformances = open(folder / "conformances.tsv");
  data.tables.readConformances(conformances);
  auto methods = open(folder / "methods.tsv");
  data.tables.readMethods(methods);
  auto amendments = open(folder / "amendments.tsv");
  readAmendments(amendments, data.tables);
  auto privateClasses = open(folder / "private-classes.tsv");
  data.privateClasses = readPrivateClasses(privateClasses);
  auto privateSelectors = open(folder / "private-selectors.tsv");
  data.privateSelectors = readPrivateSelectors(privateSelectors);
  return data;
}
