#pragma once

// Blocks made from C++ callables, laid out as the published Block ABI has
// it, so the frameworks can copy, call and release them as they do blocks
// from the compiler.

#include "Messaging.h"

#include <new>
#include <utility>

namespace objc {

struct BlockDescriptor {
  unsigned long reserved;
  unsigned long size;
  void (*copy)(void *destination, const void *source);
  void (*dispose)(const void *block);
};

struct BlockLiteral {
  void *isa;
  int flags;
  int reserved;
  void (*invoke)();
  BlockDescriptor *descriptor;
};

inline constexpr int kBlockHasCopyDispose = 1 << 25;

template <class Signature, class Callable> class StackBlock;

// A block on the caller's stack, valid while it is in scope; whoever keeps
// it beyond the call copies it (Block_copy), which copies the callable too.
template <class R, class... A, class Callable> class StackBlock<R(A...), Callable> {
public:
  explicit StackBlock(Callable callable)
      : literal_{{_NSConcreteStackBlock, kBlockHasCopyDispose, 0,
                  reinterpret_cast<void (*)()>(&invoke), &descriptor},
                 std::move(callable)} {}
  StackBlock(const StackBlock &) = delete;
  StackBlock &operator=(const StackBlock &) = delete;

  BlockLiteral *get() { return &literal_.header; }
  operator BlockLiteral *() { return get(); }

private:
  struct Literal {
    BlockLiteral header;
    Callable callable;
  };

  static Literal *literal(const void *block) {
    return static_cast<Literal *>(const_cast<void *>(block));
  }
  static R invoke(BlockLiteral *block, A... arguments) {
    return literal(block)->callable(arguments...);
  }
  static void copy(void *destination, const void *source) {
    new (&literal(destination)->callable) Callable(literal(source)->callable);
  }
  static void dispose(const void *block) { literal(block)->callable.~Callable(); }

  static inline BlockDescriptor descriptor{0, sizeof(Literal), &copy, &dispose};

  Literal literal_;
};

// A block kept beyond the call that passed it: a heap copy, released when
// the last holder goes.
class CopiedBlock {
public:
  explicit CopiedBlock(BlockLiteral *block)
      : block_(static_cast<BlockLiteral *>(_Block_copy(block))) {}
  CopiedBlock(const CopiedBlock &other)
      : block_(static_cast<BlockLiteral *>(_Block_copy(other.block_))) {}
  CopiedBlock &operator=(const CopiedBlock &) = delete;
  ~CopiedBlock() { _Block_release(block_); }

  explicit operator bool() const { return block_ != nullptr; }
  // Calls a block that takes no arguments and returns nothing.
  void operator()() const {
    if (block_)
      reinterpret_cast<void (*)(BlockLiteral *)>(block_->invoke)(block_);
  }

private:
  BlockLiteral *block_;
};

// makeBlock<void(NS::Timer *)>([](NS::Timer *timer) { ... })
template <class Signature, class Callable>
StackBlock<Signature, Callable> makeBlock(Callable callable) {
  return StackBlock<Signature, Callable>(std::move(callable));
}

} // namespace objc
