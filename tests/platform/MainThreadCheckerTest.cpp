#include "RuntimeTesting.h"

#include "appkit/NSControl.h"
#include "appkit/NSVisualEffectView.h"
#include "appkit/NSWindowAnimator.h"
#include "objc/AutoreleasePool.h"
#include "webkit/WKWebView.h"

#include <functional>
#include <string>
#include <thread>

namespace {

void onAnotherThread(const std::function<void()> &work) { std::thread(work).join(); }

// What the cases send to, made on the main thread.
struct Receivers {
  id window, view, button, effectView, webView, application, animator, ownView;
};

struct OffMainCase {
  const char *name;
  std::function<void(const Receivers &)> send;
  // The class and selector the report names.
  const char *named;
};

void PrintTo(const OffMainCase &c, std::ostream *os) { *os << c.name; }

const OffMainCase kOffMainCases[] = {
    {"WindowGetter", [](const Receivers &r) { send<CGRect>(r.window, "frame"); },
     "-\\[NSWindow frame\\]"},
    {"WindowSetter", [](const Receivers &r) { send(r.window, "setAlphaValue:", CGFloat{0.5}); },
     "-\\[NSWindow setAlphaValue:\\]"},
    {"WindowAppearanceSetter", [](const Receivers &r) { send(r.window, "setAppearance:", id{}); },
     "-\\[NSWindow setAppearance:\\]"},
    {"ViewGetter", [](const Receivers &r) { send<bool>(r.view, "isHidden"); },
     "-\\[NSView isHidden\\]"},
    {"ViewSetter", [](const Receivers &r) { send(r.view, "setFrame:", CGRectMake(0, 0, 20, 20)); },
     "-\\[NSView setFrame:\\]"},
    {"ControlGetterOfAButton", [](const Receivers &r) { send<bool>(r.button, "isEnabled"); },
     "-\\[NSButton isEnabled\\]"},
    {"ControlSetterOfAButton", [](const Receivers &r) { send(r.button, "setEnabled:", false); },
     "-\\[NSButton setEnabled:\\]"},
    {"VisualEffectViewSetter",
     [](const Receivers &r) { send(r.effectView, "setState:", NSVisualEffectStateActive); },
     "-\\[NSVisualEffectView setState:\\]"},
    {"WebViewGetter", [](const Receivers &r) { send<bool>(r.webView, "isInspectable"); },
     "-\\[WKWebView isInspectable\\]"},
    {"ApplicationGetter", [](const Receivers &r) { send<id>(r.application, "windows"); },
     "-\\[NSApplication windows\\]"},
    {"ApplicationClass",
     [](const Receivers &) { send<id>(NSApplication::classObject(), "sharedApplication"); },
     "\\+\\[NSApplication sharedApplication\\]"},
    {"AnimatorSetter", [](const Receivers &r) { send(r.animator, "setAlphaValue:", CGFloat{0}); },
     "-\\[NSWindowAnimator setAlphaValue:\\]"},
    {"InheritedByAClassMadeAtRunTime", [](const Receivers &r) { send<CGRect>(r.ownView, "frame"); },
     "-\\[MainThreadCheckerView frame\\]"},
};

class MainThreadChecker : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window_ = makeWindow(NSMakeRect(100, 100, 300, 200));
    view_ = alloc<NSView>()->initWithFrame(NSMakeRect(0, 0, 10, 10));
    effectView_ = alloc<NSVisualEffectView>();
    effectView_->initWithFrame(NSMakeRect(0, 0, 10, 10));
    webView_ = alloc<WKWebView>();
    webView_->initWithFrame(NSMakeRect(0, 0, 10, 10));
    animator_ = window_->animator();
    Class own = makeClass("MainThreadCheckerView", NSView::classObject());
    addMethod(
        own, "answer", +[](id, SEL) { return 42; });
    ownView_ = send<id>(makeObject(own), "autorelease");
    receivers = {window_->objcObject(),
                 view_->objcObject(),
                 window_->standardWindowButton(NSWindowCloseButton)->objcObject(),
                 effectView_->objcObject(),
                 webView_->objcObject(),
                 platform::NSApp->objcObject(),
                 animator_->objcObject(),
                 ownView_};
  }

  Receivers receivers{};

private:
  std::shared_ptr<NSWindow> window_;
  std::shared_ptr<NSView> view_;
  std::shared_ptr<NSVisualEffectView> effectView_;
  std::shared_ptr<WKWebView> webView_;
  std::shared_ptr<NSWindowAnimator> animator_;
  id ownView_ = nullptr;
};

class MainThreadCheckerDeathTest : public MainThreadChecker,
                                   public ::testing::WithParamInterface<OffMainCase> {};

} // namespace

TEST_P(MainThreadCheckerDeathTest, AppKitMessageFromAnotherThreadAbortsNamingIt) {
#ifdef NDEBUG
  GTEST_SKIP() << "the checker is in debug builds only";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto &c = GetParam();
  c.send(receivers);
  EXPECT_DEATH(onAnotherThread([&] { c.send(receivers); }),
               std::string("Main Thread Checker: UI API called on a background thread: ") +
                   c.named);
}

INSTANTIATE_TEST_SUITE_P(Messages, MainThreadCheckerDeathTest, ::testing::ValuesIn(kOffMainCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainThreadChecker, FoundationMessagesRunOnAnyThread) {
  std::size_t length = 0;
  onAnotherThread([&] {
    platform::AutoreleaseScope pool;
    id string = send<id>(reinterpret_cast<id>(objc_getClass("NSString")),
                         "stringWithUTF8String:", "off the main thread");
    length = send<NSUInteger>(string, "length");
  });
  EXPECT_EQ(length, 19u);
}

// The checker watches AppKit's own methods: not what every object inherits
// from NSObject, nor what a class made at run time adds.
TEST_F(MainThreadChecker, RootClassAndOwnMethodsOfAViewRunOnAnyThread) {
  bool isWindow = false;
  int answer = 0;
  onAnotherThread([&] {
    send<id>(receivers.window, "retain");
    isWindow = send<bool>(receivers.window, "isKindOfClass:", NSWindow::classObject());
    send(receivers.window, "release");
    answer = send<int>(receivers.ownView, "answer");
  });
  EXPECT_TRUE(isWindow);
  EXPECT_EQ(answer, 42);
}
