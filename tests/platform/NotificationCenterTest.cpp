#include "PlatformTest.h"

#include "foundation/NSNotificationCenter.h"

#include <string>
#include <thread>
#include <vector>

using namespace platform::testing;
using NotificationCenter = PlatformTest;

namespace {
NSObjectRef object() { return alloc<NSObject>(); }
} // namespace

TEST_F(NotificationCenter, DeliversByNameAndObjectSynchronouslyUntilRemoved) {
  auto center = NSNotificationCenter::defaultCenter();
  auto a = object(), b = object();
  std::vector<std::string> heard;
  auto forA = center->addObserverForName(
      "Ping", a, nullptr, [&](NSNotification &n) { heard.push_back("a:" + n.name()); });
  auto anyObject = center->addObserverForName("Ping", nullptr, nullptr, [&](NSNotification &n) {
    heard.push_back(n.object() == b ? "any:b" : "any:a");
  });
  EXPECT_EQ(notificationObserverCount(), 2u);
  center->postNotificationName("Ping", a);
  center->postNotificationName("Ping", b);
  center->postNotificationName("Pong", a);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:Ping", "any:a", "any:b"}));
  center->removeObserver(forA);
  center->removeObserver(forA);
  center->postNotificationName("Ping", a);
  EXPECT_EQ(heard.back(), "any:a");
  EXPECT_EQ(heard.size(), 4u);
  center->removeObserver(anyObject);
  EXPECT_EQ(notificationObserverCount(), 0u);
}

TEST_F(NotificationCenter, BlocksRunOnThePostingThread) {
  auto center = NSNotificationCenter::defaultCenter();
  auto sender = object();
  std::thread::id ranOn;
  auto token = center->addObserverForName(
      "Ping", sender, nullptr, [&](NSNotification &) { ranOn = std::this_thread::get_id(); });
  std::thread::id poster;
  std::thread other([&] {
    poster = std::this_thread::get_id();
    center->postNotificationName("Ping", sender);
  });
  other.join();
  EXPECT_EQ(ranOn, poster);
  center->removeObserver(token);
}

TEST_F(NotificationCenter, AnObserverRemovedByAnEarlierBlockHearsNothingMore) {
  auto center = NSNotificationCenter::defaultCenter();
  auto sender = object();
  int second = 0;
  NSObjectRef secondToken;
  auto first = center->addObserverForName(
      "Ping", sender, nullptr, [&](NSNotification &) { center->removeObserver(secondToken); });
  secondToken =
      center->addObserverForName("Ping", sender, nullptr, [&](NSNotification &) { ++second; });
  center->postNotificationName("Ping", sender);
  EXPECT_EQ(second, 0);
  center->removeObserver(first);
}

TEST_F(NotificationCenter, ResetRemovesEveryObserver) {
  NSNotificationCenter::defaultCenter()->addObserverForName("Ping", nullptr, nullptr,
                                                            [](NSNotification &) {});
  reset();
  EXPECT_EQ(notificationObserverCount(), 0u);
}
