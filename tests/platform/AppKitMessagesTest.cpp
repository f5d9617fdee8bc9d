#include "PlatformTest.h"

#include "appkit/NSColor.h"
#include "appkit/NSControl.h"
#include "foundation/NSString.h"
#include "objc/Methods.h"

#include <string>

using platform::sendMessage;

// The platform's symbols with C linkage, as a client links against them.
extern "C" id NSApp;
extern "C" id const NSDefaultRunLoopMode;
extern "C" id const NSRunLoopCommonModes;
extern "C" id const NSWindowDidMoveNotification;
extern "C" id const NSWindowWillCloseNotification;

namespace {
id classObject(Class cls) { return reinterpret_cast<id>(cls); }
id string(const char *text) {
  return sendMessage<id>(classObject(NSString::classObject()), "stringWithUTF8String:", text);
}
std::string text(id string) { return sendMessage<const char *>(string, "UTF8String"); }
} // namespace

using AppKitMessages = PlatformTest;

TEST_F(AppKitMessages, ReachTheViewsCxxStateWithTheirArgumentsConverted) {
  auto window = makeWindow();
  id content = window->contentView()->objcObject();
  id back = sendMessage<id>(sendMessage<id>(classObject(NSView::classObject()), "alloc"),
                            "initWithFrame:", NSMakeRect(1, 2, 30, 40));
  id front = sendMessage<id>(sendMessage<id>(classObject(NSView::classObject()), "alloc"),
                             "initWithFrame:", NSZeroRect);
  sendMessage(content, "addSubview:", front);
  sendMessage(content, "addSubview:positioned:relativeTo:", back, NSWindowBelow, front);
  sendMessage(back, "setIdentifier:", string("VantorTintView"));
  sendMessage(back, "setFrame:", NSMakeRect(5, 6, 70, 80));

  auto backView = objc_cast<NSView>(NSObject::fromObject(back));
  EXPECT_EQ(backView->identifier(), "VantorTintView");
  EXPECT_EQ(backView->frame(), NSMakeRect(5, 6, 70, 80));
  EXPECT_EQ(sendMessage<CGRect>(back, "bounds"), NSMakeRect(0, 0, 70, 80));
  EXPECT_TRUE(sendMessage<bool>(sendMessage<id>(back, "identifier"),
                                "isEqualToString:", string("VantorTintView")));
  EXPECT_EQ(sendMessage<id>(front, "identifier"), nullptr);
  id subviews = sendMessage<id>(content, "subviews");
  ASSERT_EQ(sendMessage<NSUInteger>(subviews, "count"), 2u);
  EXPECT_EQ(sendMessage<id>(subviews, "objectAtIndex:", NSUInteger{0}), back);
  EXPECT_EQ(sendMessage<id>(subviews, "objectAtIndex:", NSUInteger{1}), front);
  EXPECT_EQ(sendMessage<id>(back, "superview"), content);
  EXPECT_EQ(sendMessage<id>(back, "window"), window->objcObject());
  sendMessage(back, "release");
  sendMessage(front, "release");
}

TEST_F(AppKitMessages, WindowsAnswerWithTheirButtonsColoursAndScale) {
  auto window = makeWindow();
  id w = window->objcObject();
  EXPECT_EQ(sendMessage<id>(w, "standardWindowButton:", NSWindowZoomButton),
            window->standardWindowButton(NSWindowZoomButton)->objcObject());
  id clear = sendMessage<id>(classObject(NSColor::classObject()), "clearColor");
  sendMessage(w, "setBackgroundColor:", clear);
  sendMessage(w, "setOpaque:", false);
  EXPECT_EQ(window->backgroundColor()->objcObject(), clear);
  EXPECT_FALSE(window->isOpaque());
  id colour = sendMessage<id>(clear, "CGColor");
  EXPECT_TRUE(sendMessage<bool>(colour, "isKindOfClass:", CGColor::classObject()));
  EXPECT_EQ(sendMessage<CGFloat>(w, "backingScaleFactor"), window->backingScaleFactor());
  EXPECT_EQ(sendMessage<NSInteger>(w, "windowNumber"), window->windowNumber());
}

TEST_F(AppKitMessages, NSAppIsTheApplicationUntilAReset) {
  EXPECT_EQ(NSApp, NSApplication::sharedApplication()->objcObject());
  id windows = sendMessage<id>(NSApp, "windows");
  EXPECT_EQ(sendMessage<NSUInteger>(windows, "count"), 0u);
  platform::testing::reset();
  EXPECT_EQ(NSApp, nullptr);
  platform::testing::useManualTime();
  EXPECT_EQ(NSApp, NSApplication::sharedApplication()->objcObject());
}

TEST_F(AppKitMessages, TheConstantsAreStringsOfThePlatformsNames) {
  EXPECT_EQ(text(NSDefaultRunLoopMode), platform::NSDefaultRunLoopMode);
  EXPECT_EQ(text(NSRunLoopCommonModes), platform::NSRunLoopCommonModes);
  EXPECT_EQ(text(NSWindowDidMoveNotification), "NSWindowDidMoveNotification");
  EXPECT_EQ(text(NSWindowWillCloseNotification), "NSWindowWillCloseNotification");
}
