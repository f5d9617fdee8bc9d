#include "Block.h"
#include "frameworks/Blocks.h"
#include "objc/BlockLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Counts {
  int copies = 0;
  int destructions = 0;
};

// A captured C++ value that counts what happens to it (moves are free) and
// knows whether it was made where it lies, as a copy's bytes would not be.
struct Capture {
  Capture(Counts *counts, std::string text) : counts(counts), text(std::move(text)) {}
  Capture(const Capture &other) : counts(other.counts), text(other.text) { ++counts->copies; }
  Capture(Capture &&other) noexcept : counts(other.counts), text(std::move(other.text)) {
    other.counts = nullptr;
  }
  Capture &operator=(const Capture &) = delete;
  ~Capture() {
    if (counts)
      ++counts->destructions;
  }
  std::size_t length() const { return self == this ? text.size() : 0; }

  Counts *counts;
  std::string text;
  const Capture *self = this;
};

using TextInvoke = std::size_t (*)(objc::BlockLiteral *, std::size_t);

std::size_t call(void *block, std::size_t extra) {
  auto *literal = static_cast<objc::BlockLiteral *>(block);
  return reinterpret_cast<TextInvoke>(literal->invoke)(literal, extra);
}

// Long enough to live on the heap, so a capture copied short shows.
const std::string kText = "a capture longer than any small-string buffer";

auto lengthBlock(Counts &counts) {
  return objc::makeBlock<std::size_t(std::size_t)>(
      [capture = Capture(&counts, kText)](std::size_t extra) { return capture.length() + extra; });
}

int flagsOf(const void *block) { return static_cast<const objc::BlockLiteral *>(block)->flags; }

int plainInvoke(const objc::BlockLiteral *) { return 11; }

} // namespace

TEST(Block, ACopiedStackBlockCopiesItsCaptureOnceAndReleasingDestroysIt) {
  Counts counts;
  auto block = lengthBlock(counts);
  ASSERT_EQ(counts.copies, 0);
  EXPECT_EQ(block.get()->isa, _NSConcreteStackBlock);
  EXPECT_EQ(call(block, 1), kText.size() + 1);

  void *heap = _Block_copy(block);
  ASSERT_NE(heap, block.get());
  EXPECT_EQ(counts.copies, 1);
  EXPECT_EQ(static_cast<objc::BlockLiteral *>(heap)->isa, _NSConcreteMallocBlock);
  EXPECT_TRUE(flagsOf(heap) & platform::BLOCK_NEEDS_FREE);
  EXPECT_FALSE(flagsOf(block) & platform::BLOCK_NEEDS_FREE);
  EXPECT_EQ(call(heap, 2), kText.size() + 2);

  _Block_release(heap);
  EXPECT_EQ(counts.destructions, 1);
  // The stack block's own capture is the caller's.
  EXPECT_EQ(call(block, 0), kText.size());
}

TEST(Block, CopyingAHeapBlockOnlyCountsAReference) {
  Counts counts;
  auto block = lengthBlock(counts);
  void *heap = _Block_copy(block);
  EXPECT_EQ(_Block_copy(heap), heap);
  EXPECT_EQ(Block_copy(heap), heap);
  EXPECT_EQ(counts.copies, 1);
  _Block_release(heap);
  Block_release(heap);
  EXPECT_EQ(counts.destructions, 0);
  EXPECT_EQ(call(heap, 0), kText.size());
  _Block_release(heap);
  EXPECT_EQ(counts.destructions, 1);
}

TEST(Block, EachCopyOfAStackBlockIsAHeapBlockOfItsOwn) {
  Counts counts;
  auto block = lengthBlock(counts);
  void *first = _Block_copy(block);
  void *second = _Block_copy(block);
  EXPECT_NE(first, second);
  EXPECT_EQ(counts.copies, 2);
  _Block_release(first);
  EXPECT_EQ(counts.destructions, 1);
  EXPECT_EQ(call(second, 0), kText.size());
  _Block_release(second);
  EXPECT_EQ(counts.destructions, 2);
}

TEST(Block, GlobalAndStackBlocksAreLeftAsTheyAre) {
  static platform::BlockDescriptor descriptor{0, sizeof(platform::BlockLiteral), nullptr, nullptr};
  static platform::BlockLiteral global{_NSConcreteGlobalBlock, platform::BLOCK_IS_GLOBAL, 0,
                                       reinterpret_cast<void (*)()>(&plainInvoke), &descriptor};
  EXPECT_EQ(_Block_copy(&global), &global);
  _Block_release(&global);
  _Block_release(&global);
  EXPECT_EQ(global.flags, platform::BLOCK_IS_GLOBAL);

  Counts counts;
  auto block = lengthBlock(counts);
  int flags = flagsOf(block);
  _Block_release(block);
  EXPECT_EQ(flagsOf(block), flags);
  EXPECT_EQ(counts.destructions, 0);

  EXPECT_EQ(_Block_copy(nullptr), nullptr);
  _Block_release(nullptr);
}

TEST(Block, ABlockWithoutHelpersIsCopiedByItsBytes) {
  struct Literal {
    platform::BlockLiteral header;
    int captured;
  };
  static platform::BlockDescriptor descriptor{0, sizeof(Literal), nullptr, nullptr};
  Literal block{
      {_NSConcreteStackBlock, 0, 0, reinterpret_cast<void (*)()>(&plainInvoke), &descriptor}, 21};
  auto *copy = static_cast<Literal *>(_Block_copy(&block));
  ASSERT_NE(copy, &block);
  EXPECT_EQ(copy->captured, 21);
  EXPECT_EQ(copy->header.invoke, block.header.invoke);
  EXPECT_EQ(copy->header.isa, _NSConcreteMallocBlock);
  _Block_release(copy);
}

TEST(Block, ACopiedBlockHolderSharesOneHeapCopy) {
  Counts counts;
  int calls = 0;
  {
    auto block = objc::makeBlock<void()>(
        [capture = Capture(&counts, kText), &calls] { calls += capture.length() == kText.size(); });
    objc::CopiedBlock held(block);
    EXPECT_EQ(counts.copies, 1);
    {
      objc::CopiedBlock another = held;
      EXPECT_EQ(counts.copies, 1);
      another();
    }
    EXPECT_EQ(counts.destructions, 0);
    held();
  }
  EXPECT_EQ(calls, 2);
  // The heap copy's capture, then the stack block's.
  EXPECT_EQ(counts.destructions, 2);

  objc::CopiedBlock none(nullptr);
  EXPECT_FALSE(none);
  none();
}
