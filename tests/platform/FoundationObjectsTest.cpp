#include "PlatformTest.h"
#include "Raises.h"

#include "foundation/NSArray.h"
#include "foundation/NSAutoreleasePool.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "objc/Methods.h"

#include <string>

using platform::sendMessage;
using FoundationObjects = PlatformTest;

namespace {
id string(const char *text) {
  return sendMessage<id>(reinterpret_cast<id>(NSString::classObject()),
                         "stringWithUTF8String:", text);
}
id number(NSInteger value) {
  return sendMessage<id>(reinterpret_cast<id>(NSNumber::classObject()),
                         "numberWithInteger:", value);
}
bool equal(id a, id b) { return sendMessage<bool>(a, "isEqual:", b); }
NSUInteger hashOf(id object) { return sendMessage<NSUInteger>(object, "hash"); }

struct TextCase {
  const char *bytes;
  bool valid;
  NSUInteger length;
};
} // namespace

class StringText : public FoundationObjects, public ::testing::WithParamInterface<TextCase> {};

TEST_P(StringText, IsMadeOnlyFromUTF8AndCountedInUTF16Units) {
  id text = string(GetParam().bytes);
  ASSERT_EQ(text != nullptr, GetParam().valid);
  if (!text)
    return;
  EXPECT_STREQ(sendMessage<const char *>(text, "UTF8String"), GetParam().bytes);
  EXPECT_EQ(sendMessage<NSUInteger>(text, "length"), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, StringText,
    ::testing::Values(TextCase{"", true, 0}, TextCase{"plain", true, 5},
                      TextCase{"caf\xc3\xa9", true, 4},
                      // The first and last code point of each length, and either side of
                      // the surrogates.
                      TextCase{"\xc2\x80", true, 1}, TextCase{"\xdf\xbf", true, 1},
                      TextCase{"\xe0\xa0\x80", true, 1}, TextCase{"\xed\x9f\xbf", true, 1},
                      TextCase{"\xee\x80\x80", true, 1}, TextCase{"\xef\xbf\xbf", true, 1},
                      TextCase{"\xf0\x90\x80\x80", true, 2}, TextCase{"\xf4\x8f\xbf\xbf", true, 2},
                      // Cut short, stray continuations, overlong forms, surrogates, past
                      // U+10FFFF.
                      TextCase{"\xc3", false, 0}, TextCase{"\xe2\x82", false, 0},
                      TextCase{"\x80", false, 0}, TextCase{"\xe2\x28\xa1", false, 0},
                      TextCase{"\xc0\xaf", false, 0}, TextCase{"\xe0\x80\xaf", false, 0},
                      TextCase{"\xed\xa0\x80", false, 0}, TextCase{"\xf4\x90\x80\x80", false, 0},
                      TextCase{"\xf5\x80\x80\x80", false, 0}));

TEST_F(FoundationObjects, StringsAndNumbersAreEqualByValueWithEqualHashes) {
  id a = string("VantorTintView"), b = string("VantorTintView"), other = string("Other");
  EXPECT_NE(a, b);
  EXPECT_TRUE(equal(a, b));
  EXPECT_TRUE(sendMessage<bool>(a, "isEqualToString:", b));
  EXPECT_EQ(hashOf(a), hashOf(b));
  EXPECT_FALSE(equal(a, other));
  EXPECT_FALSE(sendMessage<bool>(a, "isEqualToString:", id{}));

  id seven = number(7), alsoSeven = number(7), eight = number(8);
  EXPECT_TRUE(equal(seven, alsoSeven));
  EXPECT_EQ(hashOf(seven), hashOf(alsoSeven));
  EXPECT_FALSE(equal(seven, eight));
  EXPECT_EQ(sendMessage<NSInteger>(seven, "integerValue"), 7);
  EXPECT_FALSE(equal(seven, string("7")));
  EXPECT_FALSE(equal(string("7"), seven));
}

TEST_F(FoundationObjects, DictionaryFindsKeysByValueAndHoldsACopyOfEachKey) {
  id dictionary =
      sendMessage<id>(reinterpret_cast<id>(NSMutableDictionary::classObject()), "dictionary");
  auto value = alloc<NSObject>();
  auto replacement = alloc<NSObject>();
  sendMessage(dictionary, "setObject:forKey:", value->objcObject(), number(1'000'000'000'000));
  sendMessage(dictionary, "setObject:forKey:", value->objcObject(), string("name"));
  EXPECT_EQ(sendMessage<NSUInteger>(dictionary, "count"), 2u);
  EXPECT_EQ(sendMessage<id>(dictionary, "objectForKey:", number(1'000'000'000'000)),
            value->objcObject());
  EXPECT_EQ(sendMessage<id>(dictionary, "objectForKey:", string("name")), value->objcObject());
  EXPECT_EQ(sendMessage<id>(dictionary, "objectForKey:", number(2)), nullptr);
  EXPECT_EQ(sendMessage<id>(dictionary, "objectForKey:", id{}), nullptr);

  sendMessage(dictionary, "setObject:forKey:", replacement->objcObject(), string("name"));
  EXPECT_EQ(sendMessage<NSUInteger>(dictionary, "count"), 2u);
  EXPECT_EQ(sendMessage<id>(dictionary, "objectForKey:", string("name")),
            replacement->objcObject());

  sendMessage(dictionary, "removeObjectForKey:", number(1'000'000'000'000));
  EXPECT_EQ(sendMessage<NSUInteger>(dictionary, "count"), 1u);
  EXPECT_EQ(sendMessage<id>(dictionary, "objectForKey:", number(1'000'000'000'000)), nullptr);
}

TEST_F(FoundationObjects, DictionaryLetsGoOfWhatItHeld) {
  std::weak_ptr<NSObject> key, value;
  {
    platform::AutoreleaseScope pool;
    id dictionary =
        sendMessage<id>(reinterpret_cast<id>(NSMutableDictionary::classObject()), "dictionary");
    auto object = alloc<NSObject>();
    id name = string("name");
    key = NSObject::fromObject(name);
    value = object;
    sendMessage(dictionary, "setObject:forKey:", object->objcObject(), name);
  }
  EXPECT_TRUE(key.expired());
  EXPECT_TRUE(value.expired());
}

TEST_F(FoundationObjects, ArrayHoldsItsObjectsInOrder) {
  auto first = alloc<NSObject>(), second = alloc<NSObject>();
  id array = platform::arrayOfObjects({first, second});
  EXPECT_EQ(sendMessage<NSUInteger>(array, "count"), 2u);
  EXPECT_EQ(sendMessage<id>(array, "objectAtIndex:", NSUInteger{1}), second->objcObject());
  EXPECT_EQ(sendMessage<id>(array, "objectAtIndexedSubscript:", NSUInteger{0}),
            first->objcObject());
  EXPECT_EQ(sendMessage<id>(array, "firstObject"), first->objcObject());
  EXPECT_EQ(sendMessage<id>(platform::arrayOfObjects({}), "firstObject"), nullptr);
}

TEST_F(FoundationObjects, APoolObjectReleasesWhatWasAutoreleasedInsideItAndThenItself) {
  std::weak_ptr<NSObject> inner;
  id pool = sendMessage<id>(
      sendMessage<id>(reinterpret_cast<id>(NSAutoreleasePool::classObject()), "alloc"), "init");
  std::weak_ptr<NSObject> poolObject = NSObject::fromObject(pool);
  {
    auto object = alloc<NSObject>();
    inner = object;
    object->retain();
    object->autorelease();
  }
  EXPECT_FALSE(inner.expired());
  sendMessage(pool, "drain");
  EXPECT_TRUE(inner.expired());
  EXPECT_TRUE(poolObject.expired());
}

TEST_F(FoundationObjects, NilKeysOrObjectsAnIndexPastTheEndAndANullCStringRaise) {
  id dictionary =
      sendMessage<id>(reinterpret_cast<id>(NSMutableDictionary::classObject()), "dictionary");
  EXPECT_TRUE(raises([&] { sendMessage(dictionary, "setObject:forKey:", string("value"), id{}); },
                     NSInvalidArgumentException, "key cannot be nil"));
  EXPECT_TRUE(raises([&] { sendMessage(dictionary, "setObject:forKey:", id{}, string("key")); },
                     NSInvalidArgumentException, "object cannot be nil"));
  EXPECT_TRUE(raises([&] { sendMessage(dictionary, "removeObjectForKey:", id{}); },
                     NSInvalidArgumentException, "key cannot be nil"));
  EXPECT_TRUE(raises(
      [&] {
        sendMessage(dictionary, "setObject:forKey:", alloc<NSObject>()->objcObject(),
                    alloc<NSObject>()->objcObject());
      },
      NSInvalidArgumentException, "unrecognized selector sent to instance"));
  EXPECT_TRUE(raises(
      [&] {
        sendMessage<id>(platform::arrayOfObjects({alloc<NSObject>()}),
                        "objectAtIndex:", NSUInteger{1});
      },
      NSRangeException, "index 1 beyond bounds \\[0 \\.\\. 0\\]"));
  EXPECT_TRUE(raises([] { string(nullptr); }, NSInvalidArgumentException, "NULL cString"));
}
