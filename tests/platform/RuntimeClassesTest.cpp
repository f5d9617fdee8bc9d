#include "Raises.h"
#include "RuntimeTesting.h"

#include "appkit/NSView.h"
#include "objc/AutoreleasePool.h"
#include "objc/Methods.h"
#include "objc/message.h"

#include <cstdint>
#include <string>
#include <vector>

// A stand-in class of the tests' own, its methods registered as the
// stand-in registers its C++ classes' methods.
class RuntimeTestCounter : public NSObject {
  NS_CLASS(RuntimeTestCounter, NSObject)

public:
  virtual long count() const { return count_; }
  void add(long amount) { count_ += amount; }
  static long limit() { return 99; }
  static void forgetShared();
  // Nil for a negative start; the shared counter when starting from 1000.
  std::shared_ptr<RuntimeTestCounter> initWithCount(long start);
  std::shared_ptr<RuntimeTestCounter> copyCounter() const;
  std::shared_ptr<RuntimeTestCounter> twin() { return twin_; }
  void setTwin(const std::shared_ptr<RuntimeTestCounter> &twin) { twin_ = twin; }

private:
  long count_ = 0;
  std::shared_ptr<RuntimeTestCounter> twin_;
};

// A C++ subclass: messages reach its override of the virtual method.
class RuntimeTestDoubleCounter : public RuntimeTestCounter {
  NS_CLASS(RuntimeTestDoubleCounter, RuntimeTestCounter)

public:
  long count() const override { return 2 * RuntimeTestCounter::count(); }
};

// A stand-in class whose objects only its own API makes.
class RuntimeTestNeedsArguments : public NSObject {
  NS_CLASS(RuntimeTestNeedsArguments, NSObject)

public:
  explicit RuntimeTestNeedsArguments(int) {}
};

namespace {
std::shared_ptr<RuntimeTestCounter> &sharedCounter() {
  static auto *const counter = new std::shared_ptr<RuntimeTestCounter>;
  return *counter;
}
} // namespace

void RuntimeTestCounter::forgetShared() { sharedCounter().reset(); }

std::shared_ptr<RuntimeTestCounter> RuntimeTestCounter::initWithCount(long start) {
  if (start < 0)
    return nullptr;
  if (start == 1000)
    return sharedCounter();
  count_ = start;
  return self<RuntimeTestCounter>();
}

std::shared_ptr<RuntimeTestCounter> RuntimeTestCounter::copyCounter() const {
  auto copy = alloc<RuntimeTestCounter>();
  copy->count_ = count_;
  return copy;
}

NS_IMPLEMENT_CLASS(RuntimeTestCounter, NSObject) {
  platform::method<&RuntimeTestCounter::count>(cls, "count");
  platform::method<&RuntimeTestCounter::add>(cls, "add:");
  platform::method<&RuntimeTestCounter::twin>(cls, "twin");
  platform::method<&RuntimeTestCounter::setTwin>(cls, "setTwin:");
  platform::classMethod<&RuntimeTestCounter::limit>(cls, "limit");
  platform::classMethod<&RuntimeTestCounter::forgetShared>(cls, "forgetShared");
  platform::initMethod<&RuntimeTestCounter::initWithCount>(cls, "initWithCount:");
  platform::ownedMethod<&RuntimeTestCounter::copyCounter>(cls, "copyCounter");
}
NS_IMPLEMENT_CLASS(RuntimeTestDoubleCounter, RuntimeTestCounter) {}
NS_IMPLEMENT_CLASS(RuntimeTestNeedsArguments, NSObject) {}

namespace {

Class counterClass() { return RuntimeTestCounter::classObject(); }

// What the dealloc overrides saw, in order.
std::vector<std::string> deallocations;
Class recordingClass = nullptr;

void recordDealloc(id self, SEL selector) {
  deallocations.push_back(object_getClassName(self));
  objc::sendSuper<void>(self, class_getSuperclass(recordingClass), selector);
}

// A class made at run time whose dealloc is noted, then passed on.
Class makeRecordingClass(const char *name, Class superclass) {
  recordingClass = makeClass(name, superclass);
  addMethod(recordingClass, "dealloc", &recordDealloc);
  return recordingClass;
}

long tenfoldCount(id self, SEL selector) {
  objc_super super{self, counterClass()};
  using Count = long (*)(id, SEL);
  return 10 * reinterpret_cast<Count>(objc_msg_lookup_super(&super, selector))(self, selector);
}

long fixedCount(id, SEL) { return 7; }
long answer(id, SEL) { return 42; }

class RunTimeClasses : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    deallocations.clear();
  }
  void TearDown() override {
    recordingClass = nullptr;
    PlatformTest::TearDown();
  }
};

} // namespace

TEST_F(RunTimeClasses, APairIsMadeOnlyUnderAFreeName) {
  EXPECT_EQ(objc_allocateClassPair(NSObject::classObject(), "NSView", 0), nullptr);
  EXPECT_EQ(objc_allocateClassPair(NSObject::classObject(), nullptr, 0), nullptr);
  Class cls = objc_allocateClassPair(NSView::classObject(), "RuntimeTestFresh", 0);
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(objc_getClass("RuntimeTestFresh"), nullptr);
  platform::testing::registerClass(cls);
  EXPECT_EQ(objc_getClass("RuntimeTestFresh"), cls);
  EXPECT_EQ(objc_allocateClassPair(NSObject::classObject(), "RuntimeTestFresh", 0), nullptr);
  objc_registerClassPair(cls);
  EXPECT_EQ(objc_getClass("RuntimeTestFresh"), cls);

  Class meta = object_getClass(reinterpret_cast<id>(cls));
  EXPECT_EQ(class_getSuperclass(cls), NSView::classObject());
  EXPECT_TRUE(class_isMetaClass(meta));
  EXPECT_EQ(class_getSuperclass(meta),
            object_getClass(reinterpret_cast<id>(NSView::classObject())));
  EXPECT_EQ(object_getClass(reinterpret_cast<id>(meta)), objc_getMetaClass("NSObject"));
  EXPECT_EQ(objc_getMetaClass("RuntimeTestFresh"), meta);
}

TEST_F(RunTimeClasses, AResetForgetsTheClassesATestMade) {
  makeClass("RuntimeTestForgotten");
  platform::testing::reset();
  EXPECT_EQ(objc_getClass("RuntimeTestForgotten"), nullptr);
  EXPECT_NE(objc_allocateClassPair(NSObject::classObject(), "RuntimeTestForgotten", 0), nullptr);
  EXPECT_NE(objc_getClass("RuntimeTestCounter"), nullptr);
}

TEST_F(RunTimeClasses, AllocMakesAnObjectOfTheRunTimeClass) {
  for (Class superclass : {NSObject::classObject(), NSView::classObject()}) {
    std::string name = std::string("RuntimeTestMade") + class_getName(superclass);
    Class cls = makeClass(name.c_str(), superclass);
    id object = makeObject(cls);
    EXPECT_EQ(object_getClass(object), cls) << name;
    EXPECT_TRUE(send<bool>(object, "isKindOfClass:", superclass)) << name;
    EXPECT_TRUE(send<bool>(object, "isMemberOfClass:", cls)) << name;
    EXPECT_EQ(send<Class>(object, "class"), cls) << name;
    EXPECT_EQ(retainCount(object), 1u) << name;
    EXPECT_NE(NSObject::fromObject(object), nullptr) << name;
    auto gone = watch(object);
    send<void>(object, "release");
    EXPECT_TRUE(gone.expired()) << name;
  }
  Class viewClass = objc_getClass("RuntimeTestMadeNSView");
  id view = send<id>(viewClass, "new");
  auto cxx = objc_cast<NSView>(NSObject::fromObject(view));
  ASSERT_NE(cxx, nullptr);
  cxx->setFrame(NSMakeRect(1, 2, 30, 40));
  EXPECT_EQ(cxx->frame().size.width, 30);
  EXPECT_EQ(cxx->objcClass(), viewClass);
  send<void>(view, "release");
}

TEST_F(RunTimeClasses, AnAddedMethodOverridesTheStandInsForItsClassOnly) {
  Class tenfold = makeClass("RuntimeTestTenfold", counterClass());
  EXPECT_TRUE(addMethod(tenfold, "count", &tenfoldCount));
  EXPECT_FALSE(addMethod(tenfold, "count", &fixedCount));
  // The stand-in class has its own method already.
  EXPECT_FALSE(addMethod(counterClass(), "count", &fixedCount));
  EXPECT_FALSE(class_addMethod(nullptr, sel_registerName("count"),
                               reinterpret_cast<IMP>(&fixedCount), "q@:"));
  EXPECT_FALSE(class_addMethod(tenfold, sel_registerName("count"), nullptr, "q@:"));

  id counter = send<id>(send<id>(tenfold, "alloc"), "initWithCount:", 4L);
  id plain = send<id>(send<id>(counterClass(), "alloc"), "initWithCount:", 4L);
  EXPECT_EQ(send<long>(counter, "count"), 40);
  EXPECT_EQ(send<long>(plain, "count"), 4);
  EXPECT_EQ(objc::sendSuper<long>(counter, counterClass(), sel_registerName("count")), 4);
  // The C++ side still answers for the C++ class.
  EXPECT_EQ(objc_cast<RuntimeTestCounter>(NSObject::fromObject(counter))->count(), 4);

  IMP previous = class_replaceMethod(tenfold, sel_registerName("count"),
                                     reinterpret_cast<IMP>(&fixedCount), "q@:");
  EXPECT_EQ(previous, reinterpret_cast<IMP>(&tenfoldCount));
  EXPECT_EQ(send<long>(counter, "count"), 7);
  send<void>(counter, "release");
  send<void>(plain, "release");
}

TEST_F(RunTimeClasses, AddedMethodsAreAnsweredAndRespondedTo) {
  Class cls = makeClass("RuntimeTestAnswering");
  Class subclass = makeClass("RuntimeTestAnsweringMore", cls);
  id object = makeObject(subclass);
  EXPECT_FALSE(send<bool>(object, "respondsToSelector:", sel_registerName("answer")));
  // Methods added after registration and after the object was made count.
  EXPECT_TRUE(addMethod(cls, "answer", &answer));
  EXPECT_TRUE(send<bool>(object, "respondsToSelector:", sel_registerName("answer")));
  EXPECT_EQ(send<long>(object, "answer"), 42);
  EXPECT_FALSE(send<bool>(NSObject::classObject(),
                          "instancesRespondToSelector:", sel_registerName("answer")));

  // Class methods live on the metaclass.
  EXPECT_FALSE(send<bool>(subclass, "respondsToSelector:", sel_registerName("answer")));
  EXPECT_TRUE(addMethod(object_getClass(reinterpret_cast<id>(cls)), "answer", &fixedCount));
  EXPECT_EQ(send<long>(subclass, "answer"), 7);
  EXPECT_EQ(send<long>(object, "answer"), 42);
  send<void>(object, "release");
}

TEST_F(RunTimeClasses, DeallocIsSentWhenTheLastOwnerGoes) {
  Class cls = makeRecordingClass("RuntimeTestRecorded", NSView::classObject());
  id object = makeObject(cls);
  auto gone = watch(object);
  send<id>(object, "retain");
  send<void>(object, "release");
  EXPECT_TRUE(deallocations.empty());
  send<void>(object, "release");
  EXPECT_EQ(deallocations, std::vector<std::string>{"RuntimeTestRecorded"});
  EXPECT_TRUE(gone.expired());

  // A C++ owner and a runtime owner: whichever lets go last deallocates.
  object = makeObject(cls);
  auto owner = NSObject::fromObject(object);
  send<void>(object, "release");
  EXPECT_EQ(deallocations.size(), 1u);
  owner.reset();
  EXPECT_EQ(deallocations.size(), 2u);
}

TEST_F(RunTimeClasses, SubclassesInheritADeallocOverride) {
  Class recorded = makeRecordingClass("RuntimeTestRecordedBase", NSObject::classObject());
  Class leaf = makeClass("RuntimeTestRecordedLeaf", recorded);
  send<void>(makeObject(leaf), "release");
  EXPECT_EQ(deallocations, std::vector<std::string>{"RuntimeTestRecordedLeaf"});
}

TEST_F(RunTimeClasses, InstanceVariablesFollowTheObjectZeroedAndPerInstance) {
  Class cls = makeClass("RuntimeTestIvars", NSView::classObject(), [](Class c) {
    EXPECT_TRUE(class_addIvar(c, "flag", 1, 0, "c"));
    EXPECT_TRUE(class_addIvar(c, "pointer", sizeof(void *), 3, "^v"));
    EXPECT_TRUE(class_addIvar(c, "value", sizeof(double), 3, "d"));
    EXPECT_FALSE(class_addIvar(c, "flag", 1, 0, "c"));
    EXPECT_FALSE(class_addIvar(c, "empty", 0, 0, "c"));
    EXPECT_FALSE(class_addIvar(object_getClass(reinterpret_cast<id>(c)), "meta", 1, 0, "c"));
  });
  EXPECT_FALSE(class_addIvar(cls, "late", 1, 0, "c"));
  EXPECT_FALSE(class_addIvar(NSView::classObject(), "standIn", 1, 0, "c"));
  EXPECT_GE(class_getInstanceSize(cls), class_getInstanceSize(NSView::classObject()) + 24);
  EXPECT_EQ(class_getInstanceVariable(cls, "missing"), nullptr);
  EXPECT_STREQ(ivar_getName(class_getInstanceVariable(cls, "value")), "value");

  Class subclass = makeClass("RuntimeTestMoreIvars", cls, [](Class c) {
    EXPECT_TRUE(class_addIvar(c, "extra", sizeof(std::uint32_t), 2, "I"));
  });
  EXPECT_EQ(class_getInstanceVariable(subclass, "pointer"),
            class_getInstanceVariable(cls, "pointer"));
  // Each variable at the next offset its alignment allows.
  auto offset = [&](const char *name) {
    return ivar_getOffset(class_getInstanceVariable(subclass, name));
  };
  EXPECT_EQ(offset("pointer"), offset("flag") + 8);
  EXPECT_EQ(offset("value"), offset("pointer") + 8);
  EXPECT_EQ(offset("extra"), offset("value") + 8);
  EXPECT_EQ(class_getInstanceSize(subclass), class_getInstanceSize(cls) + 4);

  id first = makeObject(subclass);
  id second = makeObject(subclass);
  auto view = objc_cast<NSView>(NSObject::fromObject(first));
  view->setFrame(NSMakeRect(5, 6, 70, 80));
  for (const char *name : {"pointer", "value"})
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&ivar<char>(first, name)) % 8, 0u) << name;
  EXPECT_EQ(ivar<char>(first, "flag"), 0);
  EXPECT_EQ(ivar<void *>(first, "pointer"), nullptr);
  EXPECT_EQ(ivar<double>(first, "value"), 0.0);
  EXPECT_EQ(ivar<std::uint32_t>(first, "extra"), 0u);
  ivar<char>(first, "flag") = 1;
  ivar<void *>(first, "pointer") = &cls;
  ivar<double>(first, "value") = 2.5;
  ivar<std::uint32_t>(first, "extra") = 0xffffffff;
  EXPECT_EQ(ivar<char>(first, "flag"), 1);
  EXPECT_EQ(ivar<void *>(first, "pointer"), &cls);
  EXPECT_EQ(ivar<double>(first, "value"), 2.5);
  EXPECT_EQ(ivar<char>(second, "flag"), 0);
  EXPECT_EQ(ivar<void *>(second, "pointer"), nullptr);
  EXPECT_EQ(ivar<std::uint32_t>(second, "extra"), 0u);
  // The C++ object is untouched by its instance variables.
  char *objectEnd = reinterpret_cast<char *>(view.get()) + sizeof(NSView);
  EXPECT_GE(&ivar<char>(first, "flag"), objectEnd);
  EXPECT_LT(&ivar<char>(first, "flag"), objectEnd + 16);
  EXPECT_EQ(view->frame().size.width, 70);
  EXPECT_EQ(view->frame().origin.y, 6);
  view.reset();
  send<void>(first, "release");
  send<void>(second, "release");
}

TEST_F(RunTimeClasses, StandInMethodsAreRegisteredWithTheirEncodings) {
  auto encoding = [](Class cls, const char *selector) -> std::string {
    Method method = class_getInstanceMethod(cls, sel_registerName(selector));
    return method ? method_getTypeEncoding(method) : "(none)";
  };
  Class meta = object_getClass(reinterpret_cast<id>(counterClass()));
  EXPECT_EQ(encoding(counterClass(), "count"), "q@:");
  EXPECT_EQ(encoding(counterClass(), "add:"), "v@:q");
  EXPECT_EQ(encoding(counterClass(), "setTwin:"), "v@:@");
  EXPECT_EQ(encoding(counterClass(), "initWithCount:"), "@@:q");
  EXPECT_EQ(encoding(counterClass(), "copyCounter"), "@@:");
  EXPECT_EQ(encoding(meta, "limit"), "q@:");
  EXPECT_EQ(encoding(counterClass(), "limit"), "(none)");
  EXPECT_EQ(send<long>(counterClass(), "limit"), 99);
}

TEST_F(RunTimeClasses, MessagesReachTheCxxOverride) {
  id counter =
      send<id>(send<id>(RuntimeTestDoubleCounter::classObject(), "alloc"), "initWithCount:", 3L);
  EXPECT_EQ(object_getClass(counter), RuntimeTestDoubleCounter::classObject());
  EXPECT_EQ(send<long>(counter, "count"), 6);
  send<void>(counter, "add:", 2L);
  EXPECT_EQ(send<long>(counter, "count"), 10);
  send<void>(counter, "release");
}

TEST_F(RunTimeClasses, InitialisersConsumeTheReceiverAndReturnAnOwnedObject) {
  id counter = send<id>(counterClass(), "alloc");
  auto allocated = watch(counter);
  EXPECT_EQ(send<id>(counter, "initWithCount:", 5L), counter);
  EXPECT_EQ(retainCount(counter), 1u);
  send<void>(counter, "release");
  EXPECT_TRUE(allocated.expired());

  // Nil from an initialiser frees what alloc made.
  counter = send<id>(counterClass(), "alloc");
  allocated = watch(counter);
  EXPECT_EQ(send<id>(counter, "initWithCount:", -1L), nullptr);
  EXPECT_TRUE(allocated.expired());

  // Another object instead: the caller owns that one.
  sharedCounter() = alloc<RuntimeTestCounter>();
  counter = send<id>(counterClass(), "alloc");
  allocated = watch(counter);
  id shared = send<id>(counter, "initWithCount:", 1000L);
  EXPECT_EQ(shared, sharedCounter()->objcObject());
  EXPECT_TRUE(allocated.expired());
  EXPECT_EQ(retainCount(shared), 1u);
  send<void>(shared, "release");
  send<void>(counterClass(), "forgetShared");
  EXPECT_EQ(sharedCounter(), nullptr);
}

TEST_F(RunTimeClasses, CopiesAreOwnedAndOtherResultsAutoreleased) {
  auto counter = alloc<RuntimeTestCounter>();
  counter->add(8);
  id copy = send<id>(counter->objcObject(), "copyCounter");
  EXPECT_EQ(send<long>(copy, "count"), 8);
  EXPECT_EQ(retainCount(copy), 1u);
  send<void>(copy, "release");

  auto twin = alloc<RuntimeTestCounter>();
  send<void>(counter->objcObject(), "setTwin:", twin->objcObject());
  EXPECT_EQ(counter->twin(), twin);
  {
    platform::AutoreleaseScope pool;
    EXPECT_EQ(send<id>(counter->objcObject(), "twin"), twin->objcObject());
    EXPECT_EQ(retainCount(twin->objcObject()), 1u);
  }
  EXPECT_EQ(retainCount(twin->objcObject()), 0u);
  send<void>(counter->objcObject(), "setTwin:", id{});
  EXPECT_EQ(counter->twin(), nullptr);
}

TEST_F(RunTimeClasses, ABuilderMakesAClassWithMethodsAndState) {
  struct State {
    int calls = 0;
  };
  objc::ClassBuilder builder("RuntimeTestBuilt", NSView::classObject());
  ASSERT_TRUE(builder.isNew());
  builder
      .method(
          "mouseDown:",
          +[](id self, SEL, id) { ++objc::instanceState<State>(self, "state")->calls; })
      .method(
          "setFrame:display:", +[](id, SEL, CGRect, bool) {})
      .classMethod("answer", &answer)
      .pointerIvar("state");
  Class cls = builder.registerClass();
  platform::markAddedByTest(cls);
  EXPECT_STREQ(
      method_getTypeEncoding(class_getInstanceMethod(cls, sel_registerName("setFrame:display:"))),
      "v@:{CGRect={CGPoint=dd}{CGSize=dd}}B");
  EXPECT_STREQ(method_getTypeEncoding(class_getInstanceMethod(cls, sel_registerName("mouseDown:"))),
               "v@:@");
  EXPECT_EQ(send<long>(cls, "answer"), 42);

  id view = makeObject(cls);
  State state;
  EXPECT_EQ(objc::instanceState<State>(view, "state"), nullptr);
  EXPECT_EQ(&objc::instanceState<State>(view, "state"), &ivar<State *>(view, "state"));
  objc::instanceState<State>(view, "state") = &state;
  send<void>(view, "mouseDown:", id{});
  send<void>(view, "mouseDown:", id{});
  EXPECT_EQ(state.calls, 2);
  send<void>(view, "release");

  objc::ClassBuilder again("RuntimeTestBuilt", NSObject::classObject());
  EXPECT_FALSE(again.isNew());
  again.method("answer", &answer);
  EXPECT_EQ(again.registerClass(), cls);
  EXPECT_FALSE(class_respondsToSelector(cls, sel_registerName("answer")));
}

using RunTimeClassesDeathTest = RunTimeClasses;

TEST_F(RunTimeClassesDeathTest, AllocOfAClassOnlyItsOwnApiMakesAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(send<id>(RuntimeTestNeedsArguments::classObject(), "alloc"),
               "\\+\\[RuntimeTestNeedsArguments alloc\\]: the stand-in makes this class only");
}

TEST_F(RunTimeClasses, AnArgumentOfTheWrongClassRaises) {
  auto counter = alloc<RuntimeTestCounter>();
  auto view = alloc<NSView>();
  EXPECT_TRUE(raises([&] { send<void>(counter->objcObject(), "setTwin:", view->objcObject()); },
                     NSInvalidArgumentException,
                     "an object of class NSView was passed where RuntimeTestCounter is expected"));
}
