#include "quartzcore/CATransaction.h"

#include "ProcessState.h"
#include "foundation/NSThread.h"
#include "objc/Methods.h"
#include "quartzcore/CAMetalDrawable.h"
#include "quartzcore/CAMetalLayer.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
auto &transactions() { return platform::state().transactions; }
} // namespace

void CATransaction::begin() {
  NS_REQUIRES_MAIN_THREAD("+[CATransaction begin]");
  // A nested transaction starts with its parent's setting.
  auto &stack = transactions();
  stack.push_back(stack.empty() ? false : stack.back());
}

void CATransaction::commit() {
  NS_REQUIRES_MAIN_THREAD("+[CATransaction commit]");
  if (transactions().empty()) {
    std::fprintf(stderr, "CATransaction: commit without begin\n");
    std::abort();
  }
  transactions().pop_back();
  if (transactions().empty())
    showPresents();
}

void CATransaction::presentAtCommit(const std::shared_ptr<CAMetalDrawable> &drawable) {
  platform::state().transactionPresents.push_back(drawable);
  if (transactions().empty())
    showPresents();
}

void CATransaction::showPresents() {
  auto presents = std::exchange(platform::state().transactionPresents, {});
  if (presents.empty())
    return;
  platform::state().metal.gpu.waitUntilIdle("a Core Animation transaction showing a drawable");
  for (auto &drawable : presents) {
    if (auto layer = drawable->layer())
      layer->present(drawable, drawable->texture()->lastFragmentBytes());
  }
}

bool CATransaction::disableActions() { return !transactions().empty() && transactions().back(); }

void CATransaction::setDisableActions(bool disable) {
  NS_REQUIRES_MAIN_THREAD("+[CATransaction setDisableActions:]");
  // Outside an explicit transaction the setting belongs to the implicit one
  // of this run-loop turn; it ends with the turn.
  if (transactions().empty())
    return;
  transactions().back() = disable;
}

int CATransaction::depth() { return static_cast<int>(transactions().size()); }

NS_IMPLEMENT_CLASS(CATransaction, NSObject) {
  using platform::classMethod;
  classMethod<&CATransaction::begin>(cls, "begin");
  classMethod<&CATransaction::commit>(cls, "commit");
  classMethod<&CATransaction::disableActions>(cls, "disableActions");
  classMethod<&CATransaction::setDisableActions>(cls, "setDisableActions:");
}
