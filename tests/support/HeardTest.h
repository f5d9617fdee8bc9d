#pragma once

#include "PlatformTest.h"

#include "foundation/NSNotificationCenter.h"

#include <string>
#include <vector>

// A test that writes down, in order, what it hears: the notifications it
// observes and what the views it made are told. The observers go with it.
class HeardTest : public PlatformTest {
public:
  // For the views of the running test.
  static void note(const std::string &line) { current_->push_back(line); }

protected:
  void SetUp() override {
    PlatformTest::SetUp();
    current_ = &heard;
  }
  void TearDown() override {
    for (auto &token : tokens)
      NSNotificationCenter::defaultCenter()->removeObserver(token);
    current_ = nullptr;
    PlatformTest::TearDown();
  }

  std::vector<std::string> heard;
  std::vector<NSObjectRef> tokens;

private:
  static inline std::vector<std::string> *current_ = nullptr;
};
