#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "appkit/NSView.h"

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

TEST_F(Runtime, HandlesTurnBackIntoStrongReferencesOnlyWhileTheObjectLives) {
  auto window = makeWindow();
  void *handle = window->handle();
  EXPECT_EQ(NSObject::fromHandle(handle), window);
  EXPECT_EQ(NSObject::fromHandle(nullptr), nullptr);
  std::weak_ptr<NSWindow> weak = window;
  window.reset();
  EXPECT_TRUE(weak.expired());
}
