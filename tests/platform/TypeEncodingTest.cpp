#include "frameworks/Messaging.h"
#include "objc/Encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

struct CATransform3D;
struct MTLClearColor;

namespace {

struct NotationCase {
  const char *encoding;
  const char *notation;
};

const NotationCase kNotationCases[] = {
    {"v@:", "void()"},
    {"v@:{CGRect={CGPoint=dd}{CGSize=dd}}B", "void(CGRect,bool)"},
    {"{CGSize=dd}@:{CGPoint=dd}", "CGSize(CGPoint)"},
    {"v@:{CATransform3D=dddddddddddddddd}", "void(CATransform3D)"},
    {"v@:{MTLClearColor=dddd}", "void(MTLClearColor)"},
    {"v@:@?", "void(block)"},
    {"@?@:", "block()"},
    {"v@:@@?", "void(id,block)"},
    {"v@:@:", "void(id,SEL)"},
    {"#@:", "Class()"},
    {"@@:@@^@", "id(id,id,pointer)"},
    {"v@:^v", "void(pointer)"},
    {"v@:^{CGRect={CGPoint=dd}{CGSize=dd}}", "void(pointer)"},
    {"v@:^^v", "void(pointer)"},
    {"v@:^?", "void(pointer)"},
    {"v@:r*", "void(pointer)"},
    {"B@:c", "bool(bool)"},
    {"C@:S", "uint8(uint16)"},
    {"s@:i", "int16(int32)"},
    {"I@:q", "uint32(int64)"},
    {"Q@:f", "uint64(float)"},
    {"d@:d", "double(double)"},
    // A long is a 32-bit quantity in encodings, even where long is wider.
    {"l@:L", "int32(uint32)"},
    // Qualifiers say nothing of the ABI.
    {"Vv@:", "void()"},
    {"v@:n^vo^@", "void(pointer,pointer)"},
    // Encodings as the platform's compiler writes them, with frame offsets.
    {"v24@0:8", "void()"},
    {"v28@0:8B16i24", "void(bool,int32)"},
    {"v49@0:8{CGRect={CGPoint=dd}{CGSize=dd}}16c48", "void(CGRect,bool)"},
    // A type the tables have no name for shows as its code.
    {"v@:D", "void(D)"},
    // Cut short, as a method added without its types is.
    {"", "()"},
    {"v@", "void()"},
    {"v@:^", "void(pointer)"},
    {"v@:{CGRect={CGPoint=dd}", "void(CGRect)"},
};

} // namespace

TEST(TypeEncoding, TableNotationNamesEachArgument) {
  for (const auto &c : kNotationCases)
    EXPECT_EQ(platform::tableNotation(c.encoding), c.notation) << c.encoding;
}

struct StructSizeCase {
  const char *encoding;
  std::size_t size;
};

// Laid out as the machine lays out C structures: each field at its own
// alignment, the whole padded to the largest.
const StructSizeCase kStructSizeCases[] = {
    {"{CGRect={CGPoint=dd}{CGSize=dd}}@:", 32},
    {"{CGPoint=dd}16@0:8", 16},
    {"{MTLSize=QQQ}@:", 24},
    {"r{Pair=ci}@:", 8},
    {"{Padded=cd}@:", 16},
    {"{Tail=dc}@:", 16},
    {"{Small={Bytes=cC}s}@:", 4},
    {"{Mixed=B^v@#:*@?}@:", 56},
    {"{Block=@?c}@:", 16},
    {"{Pointers=^{CGPoint=dd}c}@:", 16},
    {"{Words=fIlL}@:", 16},
    {"{Halves=sS}@:", 4},
    {"{Empty=}@:", 0},
    {"{Unnamed}@:", 0},
    {"d@:", 0},
    {"@@:{CGRect={CGPoint=dd}{CGSize=dd}}", 0},
    {"v@:", 0},
};

TEST(TypeEncoding, StructResultSizeIsTheResultStructuresSize) {
  for (const auto &c : kStructSizeCases)
    EXPECT_EQ(platform::structResultSize(c.encoding), c.size) << c.encoding;
}

enum class Signed8 : std::int8_t {};
enum Unsigned64 : std::uint64_t {};
enum class Plain {};

TEST(TypeEncoding, TheStandInEncodesAbiTypes) {
  using platform::methodEncoding;
  EXPECT_EQ((methodEncoding<void, CGRect, bool>()), "v@:{CGRect={CGPoint=dd}{CGSize=dd}}B");
  EXPECT_EQ((methodEncoding<id, id, platform::BlockArgument *>()), "@@:@@?");
  EXPECT_EQ((methodEncoding<Class, SEL>()), "#@::");
  EXPECT_EQ((methodEncoding<CGPoint, CGSize>()), "{CGPoint=dd}@:{CGSize=dd}");
  EXPECT_EQ((methodEncoding<void, CATransform3D, MTLClearColor>()),
            "v@:{CATransform3D=dddddddddddddddd}{MTLClearColor=dddd}");
  EXPECT_EQ((methodEncoding<float, double, const void *, id *>()), "f@:d^v^v");
  EXPECT_EQ((methodEncoding<std::int8_t, std::uint8_t, std::int16_t, std::uint16_t>()), "c@:CsS");
  EXPECT_EQ((methodEncoding<std::int32_t, std::uint32_t, long, unsigned long>()), "i@:IqQ");
  EXPECT_EQ((methodEncoding<Signed8, Unsigned64, Plain>()), "c@:Qi");
}

namespace {
struct Wrapper;
} // namespace

TEST(TypeEncoding, TheProjectionEncodesItsCxxTypes) {
  using objc::methodEncoding;
  EXPECT_STREQ((methodEncoding<void, CGRect, bool>()), "v@:{CGRect={CGPoint=dd}{CGSize=dd}}B");
  // Pointers to the projection's wrappers are objects, named or not.
  EXPECT_STREQ((methodEncoding<Wrapper *, const Wrapper *, id>()), "@@:@@");
  EXPECT_STREQ((methodEncoding<void, objc::BlockLiteral *>()), "v@:@?");
  EXPECT_STREQ((methodEncoding<Class, SEL>()), "#@::");
  EXPECT_STREQ((methodEncoding<const char *, const void *, Wrapper **>()), "^v@:^v^v");
  EXPECT_STREQ((methodEncoding<void, CATransform3D, MTLClearColor>()),
               "v@:{CATransform3D=dddddddddddddddd}{MTLClearColor=dddd}");
  EXPECT_STREQ((methodEncoding<std::int8_t, std::uint8_t, std::int16_t, std::uint16_t>()),
               "c@:CsS");
  EXPECT_STREQ((methodEncoding<std::int32_t, std::uint32_t, long, unsigned long>()), "i@:IqQ");
  EXPECT_STREQ((methodEncoding<Signed8, Unsigned64, Plain, const double>()), "c@:Qid");
}

// What the stand-in registers and what the projection sends must read the
// same in the runtime log.
TEST(TypeEncoding, TheStandInAndTheProjectionAgree) {
  EXPECT_EQ((platform::methodEncoding<void, CGRect, bool>()),
            (objc::methodEncoding<void, CGRect, bool>()));
  EXPECT_EQ((platform::methodEncoding<id, platform::BlockArgument *, id>()),
            (objc::methodEncoding<Wrapper *, objc::BlockLiteral *, Wrapper *>()));
  EXPECT_EQ((platform::methodEncoding<long, unsigned long, double, float, Unsigned64>()),
            (objc::methodEncoding<long, unsigned long, double, float, Unsigned64>()));
  EXPECT_EQ((platform::methodEncoding<void, const void *, Class, SEL>()),
            (objc::methodEncoding<void, const void *, Class, SEL>()));
}
