#pragma once

#include "PrivateNames.h"
#include "SdkTables.h"

#include <filesystem>
#include <vector>

// The project's copy of the SDK rows it needs (classes.tsv,
// conformances.tsv, methods.tsv, written by tools/sdk-subset.sh) with the
// amendments to them, and the lists of private classes and selectors.
struct SdkData {
  SdkTables tables;
  std::vector<PrivateClass> privateClasses;
  std::vector<PrivateSelector> privateSelectors;
};

SdkData readSdkData(const std::filesystem::path &folder);
