#include "PlatformTest.h"

#include "webkit/WKWebView.h"

namespace {
std::shared_ptr<WKWebView> webView() {
  auto view = alloc<WKWebView>();
  view->initWithFrame(NSMakeRect(0, 0, 10, 10));
  return view;
}
} // namespace

using WebView = PlatformTest;

TEST_F(WebView, IsAViewWhoseInspectablePropertyStartsOff) {
  auto view = webView();
  EXPECT_EQ(NSClassFromString("WKWebView"), WKWebView::classObject());
  EXPECT_TRUE(view->isKindOfClass(NSView::classObject()));
  EXPECT_TRUE(view->respondsToSelector("setInspectable:"));
  EXPECT_FALSE(view->isInspectable());
  view->setInspectable(true);
  EXPECT_TRUE(view->isInspectable());
}

TEST_F(WebView, MadeAsOnOlderSystemsItHasNoInspectableProperty) {
  auto before = webView();
  platform::testing::setWebViewsRespondToInspectable(false);
  auto older = webView();
  EXPECT_FALSE(older->respondsToSelector("setInspectable:"));
  EXPECT_FALSE(older->respondsToSelector("isInspectable"));
  EXPECT_TRUE(older->respondsToSelector("setFrame:"));
  EXPECT_TRUE(before->respondsToSelector("setInspectable:"));
  platform::testing::reset();
  EXPECT_TRUE(webView()->respondsToSelector("setInspectable:"));
}

using WebViewDeathTest = PlatformTest;

TEST_F(WebViewDeathTest, SettingAPropertyItDoesNotHaveAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  platform::testing::setWebViewsRespondToInspectable(false);
  auto older = webView();
  EXPECT_DEATH(older->setInspectable(true), "unrecognized selector");
}
