#pragma once

#include "Block.h"
#include "objc/BlockLayout.h"

#include <new>
#include <utility>

// A block on the test's stack, laid out as a compiler lays one out, around
// a C++ callable; copies made by Block_copy copy the callable, and their
// disposal destroys it.
template <class Signature, class Callable> class StackBlock;

template <class R, class... A, class Callable> class StackBlock<R(A...), Callable> {
public:
  explicit StackBlock(Callable callable)
      : literal_{{_NSConcreteStackBlock, platform::BLOCK_HAS_COPY_DISPOSE, 0,
                  reinterpret_cast<void (*)()>(&invoke), &descriptor},
                 std::move(callable)} {}
  StackBlock(const StackBlock &) = delete;
  StackBlock &operator=(const StackBlock &) = delete;

  void *get() { return &literal_; }

private:
  struct Literal {
    platform::BlockLiteral header;
    Callable callable;
  };
  static Literal *literal(const void *block) {
    return static_cast<Literal *>(const_cast<void *>(block));
  }
  static R invoke(void *block, A... arguments) { return literal(block)->callable(arguments...); }
  static void copy(void *destination, const void *source) {
    new (&literal(destination)->callable) Callable(literal(source)->callable);
  }
  static void dispose(const void *block) { literal(block)->callable.~Callable(); }

  static inline platform::BlockDescriptor descriptor{0, sizeof(Literal), &copy, &dispose};

  Literal literal_;
};

template <class Signature, class Callable> StackBlock<Signature, Callable> makeBlock(Callable c) {
  return StackBlock<Signature, Callable>(std::move(c));
}
