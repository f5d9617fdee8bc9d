#include "PlatformTest.h"

#include "Raises.h"
#include "foundation/NSString.h"
#include "objc/Methods.h"

#include <string>
#include <vector>

using platform::sendMessage;

namespace {

struct Heard {
  std::string key;
  id object;
  void *context;
  long long kind;
};

std::vector<Heard> &heard() {
  static std::vector<Heard> list;
  return list;
}

void observed(id, SEL, id keyPath, id object, id change, void *context) {
  id kind = sendMessage<id>(change, "objectForKey:", platform::objectFromString("kind"));
  heard().push_back({platform::stringFromObject(keyPath), object, context,
                     sendMessage<long long>(kind, "longLongValue")});
}

class KeyValueObserving : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    heard().clear();
    static const Class cls = [] {
      Class c = objc_allocateClassPair(NSObject::classObject(), "StyleWatcher", 0);
      class_addMethod(c, sel_registerName("observeValueForKeyPath:ofObject:change:context:"),
                      reinterpret_cast<IMP>(&observed), "v@:@@@^v");
      objc_registerClassPair(c);
      return c;
    }();
    watcher = sendMessage<id>(sendMessage<id>(reinterpret_cast<id>(cls), "alloc"), "init");
    window = makeWindow();
  }
  void TearDown() override {
    sendMessage(watcher, "release");
    PlatformTest::TearDown();
  }

  void watch(std::uint64_t options, void *context) {
    sendMessage(window->objcObject(), "addObserver:forKeyPath:options:context:", watcher,
                platform::objectFromString("styleMask"), options, context);
  }

  id watcher = nullptr;
  std::shared_ptr<NSWindow> window;
};

int kContext;

} // namespace

TEST_F(KeyValueObserving, AWindowTellsItsObserversOfEachNewStyle) {
  watch(0, &kContext);
  window->setStyleMask(kStandardStyle & ~NSWindowStyleMaskMiniaturizable);
  window->setTitle("not the style");
  ASSERT_EQ(heard().size(), 1u);
  EXPECT_EQ(heard()[0].key, "styleMask");
  EXPECT_EQ(heard()[0].object, window->objcObject());
  EXPECT_EQ(heard()[0].context, &kContext);
  EXPECT_EQ(heard()[0].kind, 1) << "NSKeyValueChangeSetting";
  // Going into full screen sets the style too.
  window->orderFront(nullptr);
  window->toggleFullScreen(nullptr);
  EXPECT_EQ(heard().size(), 2u);
}

TEST_F(KeyValueObserving, InitialIsToldAtOnceAndARemovedObserverHearsNothing) {
  watch(4 /* NSKeyValueObservingOptionInitial */, nullptr);
  EXPECT_EQ(heard().size(), 1u);
  sendMessage(window->objcObject(), "removeObserver:forKeyPath:context:", watcher,
              platform::objectFromString("styleMask"), static_cast<void *>(nullptr));
  window->setStyleMask(kStandardStyle);
  EXPECT_EQ(heard().size(), 1u);
}

TEST_F(KeyValueObserving, RemovingAnObserverThatIsNotRegisteredRaises) {
  watch(0, &kContext);
  id key = platform::objectFromString("styleMask");
  EXPECT_TRUE(raises(
      [&] {
        sendMessage(window->objcObject(), "removeObserver:forKeyPath:context:", watcher, key,
                    static_cast<void *>(nullptr));
      },
      NSRangeException, "not registered as an observer"));
  sendMessage(window->objcObject(), "removeObserver:forKeyPath:", watcher, key);
  EXPECT_TRUE(
      raises([&] { sendMessage(window->objcObject(), "removeObserver:forKeyPath:", watcher, key); },
             NSRangeException, "styleMask"));
}

TEST_F(KeyValueObserving, AnObserverDeallocatedWhileRegisteredEndsTheProcessWhenTold) {
  watch(0, nullptr);
  EXPECT_DEATH(
      {
        sendMessage(watcher, "release");
        window->setStyleMask(kStandardStyle);
      },
      "an observer of NSWindow's \"styleMask\" was deallocated while it was registered");
}
