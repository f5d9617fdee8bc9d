#include "DefaultRun.h"

#include <cstdio>
#include <exception>

int main() {
  try {
    return runDefault();
  } catch (const std::exception &error) {
    std::fprintf(stderr, "host: %s\n", error.what());
    return 1;
  }
}
