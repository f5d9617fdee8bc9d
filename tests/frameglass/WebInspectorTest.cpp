#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ViewTrees.h"

#include "webkit/WKWebView.h"

namespace {
bool setInspectable(NSWindow &window, bool inspectable) {
  return frameglass().setWebViewInspectable(window.handle(), inspectable);
}
} // namespace

using WebInspector = PlatformTest;

TEST_F(WebInspector, AContentViewThatIsAWebViewGetsTheSetting) {
  auto window = makeWindow();
  auto webView = makeView<WKWebView>();
  window->setContentView(webView);
  EXPECT_TRUE(callFromHostThread([&] { return setInspectable(*window, true); }));
  EXPECT_TRUE(webView->isInspectable());
}

TEST_F(WebInspector, AWebViewNestedSeveralLevelsDownIsFound) {
  auto window = makeWindow();
  auto deep = addView(*addView(*addView(*window->contentView())));
  auto webView = addView<WKWebView>(*deep);
  EXPECT_TRUE(callFromHostThread([&] { return setInspectable(*window, true); }));
  EXPECT_TRUE(webView->isInspectable());
}

TEST_F(WebInspector, OnlyTheFirstWebViewOfThePreOrderWalkIsChanged) {
  auto window = makeWindow();
  auto content = window->contentView();
  // Deeper in the back-most branch comes before shallower in a later one.
  auto branch = addView(*content);
  auto first = addView<WKWebView>(*addView(*branch));
  auto later = addView<WKWebView>(*content);
  auto inner = addView<WKWebView>(*first);
  EXPECT_TRUE(setInspectable(*window, true));
  EXPECT_TRUE(first->isInspectable());
  EXPECT_FALSE(later->isInspectable());
  EXPECT_FALSE(inner->isInspectable());
}

TEST_F(WebInspector, SwitchingOnThenOffLeavesTheWebViewNotInspectable) {
  auto window = makeWindow();
  auto webView = addView<WKWebView>(*window->contentView());
  EXPECT_TRUE(setInspectable(*window, true));
  EXPECT_TRUE(webView->isInspectable());
  EXPECT_TRUE(callFromHostThread([&] { return setInspectable(*window, false); }));
  EXPECT_FALSE(webView->isInspectable());
}

TEST_F(WebInspector, AWebViewWithoutThePropertyIsLeftAloneAndTheResultIsTrue) {
  platform::testing::setWebViewsRespondToInspectable(false);
  auto window = makeWindow();
  auto webView = addView<WKWebView>(*window->contentView());
  // Sending it the setting would abort, as on the older systems it models.
  EXPECT_TRUE(callFromHostThread([&] { return setInspectable(*window, true); }));
  EXPECT_FALSE(webView->respondsToSelector("isInspectable"));
}

TEST_F(WebInspector, WithoutAWebViewOrAContentViewTheResultIsFalse) {
  auto window = makeWindow();
  addView(*addView(*window->contentView()));
  EXPECT_FALSE(callFromHostThread([&] { return setInspectable(*window, true); }));
  window->setContentView(nullptr);
  EXPECT_FALSE(setInspectable(*window, true));
}
