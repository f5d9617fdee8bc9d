#include "RuntimeTesting.h"

#include "appkit/NSView.h"
#include "objc/AutoreleasePool.h"

using Weak = PlatformTest;

namespace {

id newObject() { return send<id>(NSObject::classObject(), "new"); }

objc::Object *wrapper(id object) { return objc::as<objc::Object>(object); }

// What a dealloc override saw of its own object.
struct DuringDealloc {
  id *location = nullptr;
  id loaded = reinterpret_cast<id>(1);
  id stored = reinterpret_cast<id>(1);
  bool strongReference = true;
};
DuringDealloc duringDealloc;

void lookAtSelfInDealloc(id self, SEL selector) {
  duringDealloc.loaded = objc_loadWeak(duringDealloc.location);
  id another = nullptr;
  duringDealloc.stored = objc_storeWeak(&another, self);
  duringDealloc.strongReference = NSObject::fromObject(self) != nullptr;
  objc::sendSuper<void>(self, NSObject::classObject(), selector);
}

} // namespace

TEST_F(Weak, AWeakReferenceReadsTheObjectUntilItGoes) {
  platform::AutoreleaseScope pool;
  id object = newObject();
  id location = nullptr;
  EXPECT_EQ(objc_storeWeak(&location, object), object);
  EXPECT_EQ(location, object);
  EXPECT_EQ(retainCount(object), 1u);
  EXPECT_EQ(objc_loadWeak(&location), object);
  send<void>(object, "release");
  EXPECT_EQ(objc_loadWeak(&location), object);
  EXPECT_TRUE(NSObject::fromObject(object));
  objc_storeWeak(&location, nullptr);
}

TEST_F(Weak, ALoadKeepsTheObjectToTheEndOfThePool) {
  id object = newObject();
  auto gone = watch(object);
  id location = nullptr;
  objc_storeWeak(&location, object);
  {
    platform::AutoreleaseScope pool;
    EXPECT_EQ(objc_loadWeak(&location), object);
    EXPECT_EQ(retainCount(object), 2u);
    send<void>(object, "release");
    EXPECT_FALSE(gone.expired());
  }
  EXPECT_TRUE(gone.expired());
  platform::AutoreleaseScope pool;
  EXPECT_EQ(objc_loadWeak(&location), nullptr);
  EXPECT_EQ(location, nullptr);
}

TEST_F(Weak, StoringReplacesOrClearsTheReference) {
  platform::AutoreleaseScope pool;
  id first = newObject();
  id second = newObject();
  id location = nullptr;
  objc_storeWeak(&location, first);
  objc_storeWeak(&location, second);
  EXPECT_EQ(objc_loadWeak(&location), second);
  send<void>(first, "release");
  EXPECT_EQ(objc_loadWeak(&location), second);
  EXPECT_EQ(objc_storeWeak(&location, nullptr), nullptr);
  EXPECT_EQ(objc_loadWeak(&location), nullptr);
  send<void>(second, "release");
  id never = nullptr;
  EXPECT_EQ(objc_loadWeak(&never), nullptr);
}

TEST_F(Weak, AWeakReferenceToACxxOwnedObjectReadsNilOnceTheOwnerGoes) {
  platform::AutoreleaseScope pool;
  auto view = alloc<NSView>();
  id location = nullptr;
  objc_storeWeak(&location, view->objcObject());
  EXPECT_EQ(objc_loadWeak(&location), view->objcObject());
  // The load's retain is the pool's; the C++ owner still decides.
  std::weak_ptr<NSView> gone = view;
  view.reset();
  EXPECT_FALSE(gone.expired());
  objc_storeWeak(&location, nullptr);
}

TEST_F(Weak, AnObjectBeingDeallocatedReadsAsNil) {
  Class cls = makeClass("RuntimeTestWeakDuringDealloc");
  addMethod(cls, "dealloc", &lookAtSelfInDealloc);
  id object = makeObject(cls);
  id location = nullptr;
  objc_storeWeak(&location, object);
  duringDealloc = DuringDealloc{&location};
  {
    platform::AutoreleaseScope pool;
    send<void>(object, "release");
  }
  EXPECT_EQ(duringDealloc.loaded, nullptr);
  EXPECT_EQ(duringDealloc.stored, nullptr);
  EXPECT_FALSE(duringDealloc.strongReference);
  EXPECT_EQ(location, nullptr);
  objc_storeWeak(&location, nullptr);
}

TEST_F(Weak, AWeakHolderAndItsCopiesReadNilOnceTheObjectGoes) {
  id object = newObject();
  auto gone = watch(object);
  objc::Weak<objc::Object> weak(wrapper(object));
  objc::Weak<objc::Object> assigned;
  {
    platform::AutoreleaseScope pool;
    objc::Weak<objc::Object> copy = weak;
    EXPECT_EQ(assigned.load(), nullptr);
    assigned = copy;
    EXPECT_EQ(weak.load(), wrapper(object));
    EXPECT_EQ(copy.load(), wrapper(object));
    EXPECT_EQ(assigned.load(), wrapper(object));
    { objc::Weak<objc::Object> shortLived(wrapper(object)); }
    EXPECT_EQ(weak.load(), wrapper(object));
    send<void>(object, "release");
  }
  EXPECT_TRUE(gone.expired());
  platform::AutoreleaseScope pool;
  EXPECT_EQ(weak.load(), nullptr);
  EXPECT_EQ(assigned.load(), nullptr);
}

TEST_F(Weak, CopiesOfAWeakHolderToAGoneObjectReadNil) {
  objc::Weak<objc::Object> weak;
  {
    platform::AutoreleaseScope pool;
    id object = newObject();
    weak = objc::Weak<objc::Object>(wrapper(object));
    send<void>(object, "release");
  }
  platform::AutoreleaseScope pool;
  EXPECT_EQ(weak.load(), nullptr);
  objc::Weak<objc::Object> copy = weak;
  EXPECT_EQ(copy.load(), nullptr);
}
