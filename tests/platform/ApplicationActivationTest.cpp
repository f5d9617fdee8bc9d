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
          if (n.object() == NSApp || n.object() == first || n.object() == second)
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
  id token_;
};
} // namespace

TEST_F(ApplicationActivation, AnInactiveApplicationHasNoKeyOrMainWindow) {
  first = makeWindow();
  first->makeKeyAndOrderFront(nullptr);
  EXPECT_TRUE(NSApp->isActive());
  heard.clear();

  NSApp->deactivate();
  EXPECT_FALSE(NSApp->isActive());
  EXPECT_EQ(NSApp->keyWindow(), nullptr);
  EXPECT_EQ(NSApp->mainWindow(), nullptr);
  EXPECT_FALSE(first->isKeyWindow());
  EXPECT_FALSE(first->isMainWindow());
  EXPECT_EQ(heard, (std::vector<std::string>{NSApplicationWillResignActiveNotification,
                                             NSWindowDidResignKeyNotification,
                                             NSWindowDidResignMainNotification,
                                             NSApplicationDidResignActiveNotification}));

  heard.clear();
  NSApp->activate();
  EXPECT_EQ(NSApp->keyWindow(), first);
  EXPECT_EQ(NSApp->mainWindow(), first);
  EXPECT_EQ(heard, (std::vector<std::string>{NSApplicationWillBecomeActiveNotification,
                                             NSWindowDidBecomeKeyNotification,
                                             NSWindowDidBecomeMainNotification,
                                             NSApplicationDidBecomeActiveNotification}));
}

TEST_F(ApplicationActivation, AskingTwiceChangesNothingMore) {
  first = makeWindow();
  first->makeKeyAndOrderFront(nullptr);
  heard.clear();
  NSApp->activate();
  NSApp->deactivate();
  NSApp->deactivate();
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(ApplicationActivation, KeyChangesAreHeardOnlyWhileActive) {
  first = makeWindow();
  second = makeWindow();
  first->makeKeyAndOrderFront(nullptr);
  heard.clear();
  second->makeKeyAndOrderFront(nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{NSWindowDidResignKeyNotification,
                                             NSWindowDidBecomeKeyNotification + " (second)",
                                             NSWindowDidResignMainNotification,
                                             NSWindowDidBecomeMainNotification + " (second)"}));

  NSApp->deactivate();
  heard.clear();
  // The choice waits for the application to become active again.
  first->makeKeyWindow();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(NSApp->keyWindow(), nullptr);
  NSApp->activate();
  EXPECT_EQ(NSApp->keyWindow(), first);
  EXPECT_EQ(NSApp->mainWindow(), second);
}
