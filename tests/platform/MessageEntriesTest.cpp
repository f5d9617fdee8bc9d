#include "Raises.h"
#include "RuntimeTesting.h"

#include "objc/message.h"
#include "testing/Defaults.h"

#include <array>
#include <cstring>

// The platform's messaging entry points, called as a Mac build of the
// libraries calls them: cast to the method's own signature.
namespace {

// Nine integers and nine doubles: some of each go on the stack.
double weigh(id, SEL, long a, long b, long c, long d, long e, long f, long g, double h, double i,
             double j, double k, double l, double m, double n, double o, double p) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j + 11 * k +
         12 * l + 13 * m + 14 * n + 15 * o + 16 * p;
}
CGPoint pointAt(id, SEL, double x) { return {x, -x}; }
// One byte more than two registers hold.
struct Bytes17 {
  char bytes[17];
};
Bytes17 bytes17(id, SEL) { return {}; }
CGRect rectAt(id, SEL, double x, double y) { return {{x, y}, {x * 2, y * 2}}; }
long answer(id, SEL) { return 42; }
long superAnswer(id self, SEL) {
  objc_super super{self, class_getSuperclass(object_getClass(self))};
  return reinterpret_cast<long (*)(objc_super *, SEL)>(objc_msgSendSuper)(&super,
                                                                          sel_getUid("answer")) +
         1;
}

class MessageEntries : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    base_ = makeClass("MessageEntriesBase");
    addMethod(base_, "weigh:::::::::::::::::", &weigh);
    addMethod(base_, "pointAt:", &pointAt);
    addMethod(base_, "rectAt:y:", &rectAt);
    addMethod(base_, "answer", &answer);
    class_addMethod(base_, sel_getUid("bytes17"), reinterpret_cast<IMP>(&bytes17),
                    "{Bytes17=ccccccccccccccccc}@:");
    derived_ = makeClass("MessageEntriesDerived", base_);
    addMethod(derived_, "answer", &superAnswer);
    object_ = makeObject(derived_);
  }
  void TearDown() override {
    send(object_, "release");
    PlatformTest::TearDown();
  }

  template <class R, class... A> static R call(id receiver, const char *selector, A... args) {
    return reinterpret_cast<R (*)(id, SEL, A...)>(objc_msgSend)(receiver, sel_getUid(selector),
                                                                args...);
  }

  Class base_ = nullptr;
  Class derived_ = nullptr;
  id object_ = nullptr;
};

TEST_F(MessageEntries, EveryArgumentReachesTheMethodAndItsResultTheSender) {
  EXPECT_EQ(
      (call<double>(object_, "weigh:::::::::::::::::", 1L, 2L, 3L, 4L, 5L, 6L, 7L, 0.5, 1.5, 2.5,
                    3.5, 4.5, 5.5, 6.5, 7.5, 8.5)),
      weigh(nullptr, nullptr, 1, 2, 3, 4, 5, 6, 7, 0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5));
  CGPoint point = call<CGPoint>(object_, "pointAt:", 3.0);
  EXPECT_EQ(point.x, 3.0);
  EXPECT_EQ(point.y, -3.0);
  EXPECT_EQ(call<long>(object_, "answer"), 43) << "the subclass asks its superclass";
}

TEST_F(MessageEntries, WhatTheMethodRaisesReachesTheSender) {
  EXPECT_TRUE(raises([&] { call<void>(object_, "noSuchMessage"); }, NSInvalidArgumentException,
                     "-\\[MessageEntriesDerived noSuchMessage\\]: unrecognized selector"));
}

TEST_F(MessageEntries, NilAnswersZeroInEveryResultRegister) {
  EXPECT_EQ(call<long>(nullptr, "answer"), 0);
  EXPECT_EQ(call<double>(nullptr, "weigh:::::::::::::::::", 1L, 2L, 3L, 4L, 5L, 6L, 7L, 0.5, 1.5,
                         2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5),
            0.0);
  // Two integer registers, two vector registers.
  struct Pair {
    long first, second;
  };
  Pair pair = call<Pair>(nullptr, "answer");
  EXPECT_EQ(pair.first, 0);
  EXPECT_EQ(pair.second, 0);
  CGPoint point = call<CGPoint>(nullptr, "pointAt:", 3.0);
  EXPECT_EQ(point.x, 0.0);
  EXPECT_EQ(point.y, 0.0);
}

#if defined(__x86_64__)
template <class R, class... A> R callStret(id receiver, const char *selector, A... args) {
  return reinterpret_cast<R (*)(id, SEL, A...)>(objc_msgSend_stret)(receiver, sel_getUid(selector),
                                                                    args...);
}

TEST_F(MessageEntries, StructuresThroughMemoryTakeTheStretEntryPoints) {
  CGRect rect = callStret<CGRect>(object_, "rectAt:y:", 2.0, 5.0);
  EXPECT_EQ(rect.origin.x, 2.0);
  EXPECT_EQ(rect.origin.y, 5.0);
  EXPECT_EQ(rect.size.width, 4.0);
  EXPECT_EQ(rect.size.height, 10.0);
  objc_super super{object_, base_};
  rect = reinterpret_cast<CGRect (*)(objc_super *, SEL, double, double)>(objc_msgSendSuper_stret)(
      &super, sel_getUid("rectAt:y:"), 1.0, 1.5);
  EXPECT_EQ(rect.size.height, 3.0);
}

// What the caller's buffer holds after a _stret message to nil.
std::array<unsigned char, sizeof(CGRect)> nilRect() {
  std::array<unsigned char, sizeof(CGRect)> buffer;
  buffer.fill(7);
  reinterpret_cast<void (*)(void *, id, SEL, double, double)>(objc_msgSend_stret)(
      buffer.data(), nullptr, sel_getUid("rectAt:y:"), 1.0, 2.0);
  return buffer;
}

TEST_F(MessageEntries, StretToNilPoisonsTheCallersBufferOrLeavesIt) {
  std::array<unsigned char, sizeof(CGRect)> poisoned;
  poisoned.fill(platform::testing::kNilStructResultByte);
  EXPECT_EQ(nilRect(), poisoned);
  platform::testing::setNilStructResultPoisoned(false);
  std::array<unsigned char, sizeof(CGRect)> untouched;
  untouched.fill(7);
  EXPECT_EQ(nilRect(), untouched);
}

TEST_F(MessageEntries, StretToNilAnswersTheBuffer) {
  CGRect buffer{};
  auto entry = reinterpret_cast<void *(*)(void *, id, SEL)>(objc_msgSend_stret);
  EXPECT_EQ(entry(&buffer, nullptr, sel_getUid("rectAt:y:")), &buffer);
}

using MessageEntriesDeathTest = MessageEntries;

TEST_F(MessageEntriesDeathTest, AStructureSentThroughTheWrongEntryPointAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A large structure through objc_msgSend, with the result's address first
  // or without it.
  EXPECT_DEATH(call<CGRect>(object_, "rectAt:y:", 1.0, 2.0),
               "objc_msgSend: -\\[MessageEntriesDerived rectAt:y:\\] answers "
               "\\{CGRect=\\{CGPoint=dd\\}\\{CGSize=dd\\}\\}@:dd, which comes back through memory "
               "on x86_64: send it with objc_msgSend_stret");
  // A small one through objc_msgSend_stret, with or without the address.
  const char *smallThroughStret =
      "objc_msgSend_stret: -\\[MessageEntriesDerived pointAt:\\] answers \\{CGPoint=dd\\}@:d, "
      "which does not come back through memory on x86_64: send it with objc_msgSend\n";
  CGPoint point;
  EXPECT_DEATH((reinterpret_cast<void (*)(CGPoint *, id, SEL, double)>(objc_msgSend_stret)(
                   &point, object_, sel_getUid("pointAt:"), 1.0)),
               smallThroughStret);
  EXPECT_DEATH(callStret<CGPoint>(object_, "pointAt:", 1.0), smallThroughStret);
  EXPECT_DEATH((reinterpret_cast<void (*)(id, SEL, double, double)>(objc_msgSend)(
                   object_, sel_getUid("rectAt:y:"), 1.0, 2.0)),
               "objc_msgSend: -\\[MessageEntriesDerived rectAt:y:\\] answers \\{CGRect=");
  EXPECT_DEATH(call<void>(object_, "bytes17"),
               "objc_msgSend: -\\[MessageEntriesDerived bytes17\\] answers \\{Bytes17=");
  objc_super super{object_, base_};
  EXPECT_DEATH((reinterpret_cast<long (*)(void *, objc_super *, SEL)>(objc_msgSendSuper_stret)(
                   nullptr, &super, sel_getUid("answer"))),
               "objc_msgSendSuper_stret: -\\[MessageEntriesDerived answer\\] answers q@:, which "
               "does not come back through memory on x86_64: send it with objc_msgSendSuper\n");
}
#endif

} // namespace
