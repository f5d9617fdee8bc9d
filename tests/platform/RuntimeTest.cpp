#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "appkit/NSView.h"

namespace {
class ProbeObject : public NSObject {
  NS_CLASS(ProbeObject, NSObject)
};
NS_IMPLEMENT_CLASS(ProbeObject, NSObject, "probe");

class ProbeImpostor : public NSObject {
public:
  static Class classObject() {
    static const objc_class cls{"ProbeObject", NSObject::classObject(), {}};
    return &cls;
  }
};
} // namespace

using Runtime = PlatformTest;

TEST_F(Runtime, ClassTestsFollowTheSuperclassChain) {
  auto button = alloc<NSButton>();
  EXPECT_TRUE(button->isKindOfClass(NSView::classObject()));
  EXPECT_TRUE(button->isKindOfClass(NSObject::classObject()));
  EXPECT_FALSE(button->isKindOfClass(NSWindow::classObject()));
  EXPECT_TRUE(button->isMemberOfClass(NSButton::classObject()));
  EXPECT_FALSE(alloc<NSView>()->isKindOfClass(NSButton::classObject()));
  EXPECT_EQ(objc_cast<NSWindow>(button), nullptr);
  EXPECT_EQ(objc_cast<NSView>(button), button);
}

TEST_F(Runtime, RespondsToSelectorsOfTheClassAndItsSuperclasses) {
  auto probe = alloc<ProbeObject>();
  EXPECT_TRUE(probe->respondsToSelector("probe"));
  EXPECT_TRUE(probe->respondsToSelector("init"));
  EXPECT_FALSE(probe->respondsToSelector("setInspectable:"));
}

TEST_F(Runtime, ClassesRegisterUnderProcessWideNamesAndClashesAreReported) {
  EXPECT_EQ(NSClassFromString("NSWindow"), NSWindow::classObject());
  EXPECT_EQ(NSClassFromString("ProbeObject"), ProbeObject::classObject());
  EXPECT_EQ(NSClassFromString("NoSuchClass"), nullptr);

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(platform::testing::registerClass(ProbeImpostor::classObject()));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("ProbeObject is registered twice"),
            std::string::npos);
  EXPECT_EQ(NSClassFromString("ProbeObject"), ProbeObject::classObject());
}

TEST_F(Runtime, ClassesAddedByATestGoAwayOnReset) {
  static const objc_class transient{"TransientProbe", NSObject::classObject(), {}};
  EXPECT_TRUE(platform::testing::registerClass(&transient));
  EXPECT_EQ(NSClassFromString("TransientProbe"), &transient);
  platform::testing::reset();
  EXPECT_EQ(NSClassFromString("TransientProbe"), nullptr);
  EXPECT_EQ(NSClassFromString("NSWindow"), NSWindow::classObject());
}

TEST_F(Runtime, HandlesTurnBackIntoStrongReferencesOnlyWhileTheObjectLives) {
  auto window = makeWindow();
  void *handle = window->handle();
  EXPECT_EQ(NSObject::fromHandle(handle), window);
  EXPECT_EQ(NSObject::fromHandle(nullptr), nullptr);
  std::weak_ptr<NSWindow> weak = window;
  window.reset();
  EXPECT_TRUE(weak.expired());
}
