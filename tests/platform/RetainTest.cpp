#include "RuntimeTesting.h"

#include "appkit/NSView.h"
#include "objc/AutoreleasePool.h"

#include <string>
#include <thread>

using Retain = PlatformTest;

namespace {

id newObject() { return send<id>(NSObject::classObject(), "new"); }

// On dealloc, hands the object in its "held" instance variable to the
// pool being drained.
void autoreleaseHeld(id self, SEL selector) {
  send<id>(ivar<id>(self, "held"), "autorelease");
  objc::sendSuper<void>(self, NSObject::classObject(), selector);
}

// On dealloc, retains and releases itself, as cleanup code may.
void retainSelfInDealloc(id self, SEL selector) {
  send<id>(self, "retain");
  send<void>(self, "release");
  objc::sendSuper<void>(self, NSObject::classObject(), selector);
}

objc::Object *wrapper(id object) { return objc::as<objc::Object>(object); }

} // namespace

TEST_F(Retain, RetainsAndReleasesBalanceToDeallocation) {
  id object = newObject();
  auto gone = watch(object);
  EXPECT_EQ(retainCount(object), 1u);
  EXPECT_EQ(send<id>(object, "retain"), object);
  EXPECT_EQ(retainCount(object), 2u);
  send<void>(object, "release");
  EXPECT_EQ(retainCount(object), 1u);
  EXPECT_FALSE(gone.expired());
  send<void>(object, "release");
  EXPECT_TRUE(gone.expired());
}

TEST_F(Retain, ACxxOwnerAndRuntimeRetainsKeepTheObjectTogether) {
  auto view = alloc<NSView>();
  id object = view->objcObject();
  std::weak_ptr<NSView> gone = view;
  EXPECT_EQ(retainCount(object), 0u);
  send<id>(object, "retain");
  view.reset();
  EXPECT_EQ(NSObject::fromObject(object)->objcObject(), object);
  send<void>(object, "release");
  EXPECT_TRUE(gone.expired());
}

TEST_F(Retain, RetainingItselfDuringDeallocDoesNotDeallocateTwice) {
  Class cls = makeClass("RuntimeTestSelfRetaining");
  addMethod(cls, "dealloc", &retainSelfInDealloc);
  id object = makeObject(cls);
  auto gone = watch(object);
  send<void>(object, "release");
  EXPECT_TRUE(gone.expired());
}

TEST_F(Retain, AutoreleasedObjectsLiveUntilTheirPoolPops) {
  id object = newObject();
  auto gone = watch(object);
  std::size_t pool = platform::autoreleasePoolPush();
  EXPECT_EQ(send<id>(object, "autorelease"), object);
  EXPECT_EQ(retainCount(object), 1u);
  EXPECT_FALSE(gone.expired());
  platform::autoreleasePoolPop(pool);
  EXPECT_TRUE(gone.expired());
}

TEST_F(Retain, AnInnerPoolReleasesOnlyWhatWasAutoreleasedInIt) {
  id outer = newObject();
  id inner = newObject();
  auto outerGone = watch(outer);
  auto innerGone = watch(inner);
  std::size_t outerPool = platform::autoreleasePoolPush();
  send<id>(outer, "autorelease");
  {
    platform::AutoreleaseScope innerPool;
    // Autoreleased twice, released twice.
    send<id>(inner, "retain");
    send<id>(inner, "autorelease");
    send<id>(inner, "autorelease");
  }
  EXPECT_TRUE(innerGone.expired());
  EXPECT_FALSE(outerGone.expired());
  platform::autoreleasePoolPop(outerPool);
  EXPECT_TRUE(outerGone.expired());
}

TEST_F(Retain, ObjectsAutoreleasedDuringAPopBelongToThatPool) {
  Class cls = makeClass("RuntimeTestHandingOn", NSObject::classObject(),
                        [](Class c) { class_addIvar(c, "held", sizeof(id), 3, "@"); });
  addMethod(cls, "dealloc", &autoreleaseHeld);
  id holder = makeObject(cls);
  id held = newObject();
  ivar<id>(holder, "held") = held;
  auto heldGone = watch(held);

  std::size_t outerPool = platform::autoreleasePoolPush();
  {
    platform::AutoreleaseScope innerPool;
    send<id>(holder, "autorelease");
  }
  EXPECT_TRUE(heldGone.expired());
  platform::autoreleasePoolPop(outerPool);
}

TEST_F(Retain, EachThreadHasPoolsOfItsOwn) {
  id object = newObject();
  auto gone = watch(object);
  platform::AutoreleaseScope mainPool;
  send<id>(object, "retain");
  send<id>(object, "autorelease");
  std::thread([object] {
    platform::AutoreleaseScope threadPool;
    send<id>(object, "autorelease");
  }).join();
  EXPECT_EQ(retainCount(object), 1u);
  EXPECT_FALSE(gone.expired());
}

TEST_F(Retain, AutoreleasingWithNoPoolWarnsAndLeavesTheObjectRetained) {
  id object = newObject();
  auto gone = watch(object);
  ::testing::internal::CaptureStderr();
  // A thread of its own has no pool in place, whatever the main thread has.
  std::thread([object] { send<id>(object, "autorelease"); }).join();
  std::string warning = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("NSObject"), std::string::npos) << warning;
  EXPECT_NE(warning.find("autoreleased with no pool in place"), std::string::npos) << warning;
  EXPECT_EQ(retainCount(object), 1u);
  send<void>(object, "release");
  EXPECT_TRUE(gone.expired());
}

TEST_F(Retain, AnOwnedReferenceAdoptsOrRetains) {
  id object = newObject();
  auto gone = watch(object);
  {
    auto retained = objc::Owned<objc::Object>::retain(wrapper(object));
    EXPECT_EQ(retainCount(object), 2u);
    EXPECT_EQ(retained.get(), wrapper(object));
    EXPECT_EQ(retained->object(), object);
  }
  EXPECT_EQ(retainCount(object), 1u);
  {
    auto adopted = objc::Owned<objc::Object>::adopt(wrapper(object));
    EXPECT_EQ(retainCount(object), 1u);
    EXPECT_TRUE(adopted);
  }
  EXPECT_TRUE(gone.expired());
}

TEST_F(Retain, CopiesOfAnOwnedReferenceRetainAndMovesHandOver) {
  id first = newObject();
  id second = newObject();
  auto firstGone = watch(first);
  auto secondGone = watch(second);
  {
    auto a = objc::Owned<objc::Object>::adopt(wrapper(first));
    auto b = a;
    EXPECT_EQ(retainCount(first), 2u);
    auto c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(retainCount(first), 2u);
    c = objc::Owned<objc::Object>::adopt(wrapper(second));
    EXPECT_EQ(retainCount(first), 1u);
    EXPECT_EQ(retainCount(second), 1u);
    auto &alias = c;
    c = alias;
    EXPECT_EQ(retainCount(second), 1u);
    a = c;
    EXPECT_EQ(retainCount(second), 2u);
    EXPECT_TRUE(firstGone.expired());
    objc::Owned<objc::Object> none = nullptr;
    EXPECT_FALSE(none);
    c = none;
    EXPECT_EQ(retainCount(second), 1u);
  }
  EXPECT_TRUE(secondGone.expired());
}

using RetainDeathTest = PlatformTest;

TEST_F(RetainDeathTest, ReleasingAnObjectNoOneRetainedAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto view = alloc<NSView>();
  EXPECT_DEATH(send<void>(view->objcObject(), "release"), "over-released object: NSView 0x");
}
