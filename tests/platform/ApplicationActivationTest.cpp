#include "PlatformTest.h"

#include "foundation/NSNotificationCenter.h"

#include <string>
#include <vector>

namespace {
// Every notification posted, by name, for the objects that matter here.
class ApplicationActivation : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    token_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        "", nullptr, nullptr, [this](NSNotification &n) {
          if (n.object() == platform::NSApp || n.object() == first || n.object() == second)
            heard.push_back(n.name() + (n.object() == second ? " (second)" : ""));
        });
  }
  void TearDown() override {
    NSNotificationCenter::defaultCenter()->removeObserver(token_);
    PlatformTest::TearDown();
  }

  std::shared_ptr<NSWindow> first, second;
  std::vector<std::string> heard;

private:
  NSObjectRef token_;
};
} // namespace

TEST_F(ApplicationActivation, AnInactiveApplicationHasNoKeyOrMainWindow) {
  first = makeWindow();
  first->makeKeyAndOrderFront(nullptr);
  EXPECT_TRUE(platform::NSApp->isActive());
  heard.clear();

  platform::NSApp->deactivate();
  EXPECT_FALSE(platform::NSApp->isActive());
  EXPECT_EQ(platform::NSApp->keyWindow(), nullptr);
  EXPECT_EQ(platform::NSApp->mainWindow(), nullptr);
  EXPECT_FALSE(first->isKeyWindow());
  EXPECT_FALSE(first->isMainWindow());
  EXPECT_EQ(heard, (std::vector<std::string>{platform::NSApplicationWillResignActiveNotification,
                                             platform::NSWindowDidResignKeyNotification,
                                             platform::NSWindowDidResignMainNotification,
                                             platform::NSApplicationDidResignActiveNotification}));

  heard.clear();
  platform::NSApp->activate();
  EXPECT_EQ(platform::NSApp->keyWindow(), first);
  EXPECT_EQ(platform::NSApp->mainWindow(), first);
  EXPECT_EQ(heard, (std::vector<std::string>{platform::NSApplicationWillBecomeActiveNotification,
                                             platform::NSWindowDidBecomeKeyNotification,
                                             platform::NSWindowDidBecomeMainNotification,
                                             platform::NSApplicationDidBecomeActiveNotification}));
}

TEST_F(ApplicationActivation, AskingTwiceChangesNothingMore) {
  first = makeWindow();
  first->makeKeyAndOrderFront(nullptr);
  heard.clear();
  platform::NSApp->activate();
  platform::NSApp->deactivate();
  platform::NSApp->deactivate();
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(ApplicationActivation, KeyChangesAreHeardOnlyWhileActive) {
  first = makeWindow();
  second = makeWindow();
  first->makeKeyAndOrderFront(nullptr);
  heard.clear();
  second->makeKeyAndOrderFront(nullptr);
  EXPECT_EQ(heard,
            (std::vector<std::string>{platform::NSWindowDidResignKeyNotification,
                                      platform::NSWindowDidBecomeKeyNotification + " (second)",
                                      platform::NSWindowDidResignMainNotification,
                                      platform::NSWindowDidBecomeMainNotification + " (second)"}));

  platform::NSApp->deactivate();
  heard.clear();
  // The choice waits for the application to become active again.
  first->makeKeyWindow();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(platform::NSApp->keyWindow(), nullptr);
  platform::NSApp->activate();
  EXPECT_EQ(platform::NSApp->keyWindow(), first);
  EXPECT_EQ(platform::NSApp->mainWindow(), second);
}
