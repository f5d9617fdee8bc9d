#include "PlatformTest.h"
#include "foundation/NSThread.h"
#include "metal/MTLDevice.h"
#include "metal/MTLRenderCommandEncoder.h"
#include "metal/MTLRenderPass.h"
#include "quartzcore/CAMetalLayer.h"
#include "testing/MetalTesting.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace platform::testing;

namespace {

class CommandBuffer : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    layer = CAMetalLayer::layer();
    layer->setDevice(platform::MTLCreateSystemDefaultDevice());
    layer->setDrawableSize({2, 2});
    queue = platform::MTLCreateSystemDefaultDevice()->newCommandQueue();
  }

  // A buffer that clears a new drawable of the layer to red and presents it.
  std::shared_ptr<MTLCommandBuffer> clearAndPresent(double red,
                                                    const std::shared_ptr<MTLCommandQueue> &on) {
    auto drawable = layer->nextDrawable();
    EXPECT_TRUE(drawable);
    auto buffer = on->commandBuffer();
    auto pass = MTLRenderPassDescriptor::renderPassDescriptor();
    pass->colorAttachments()[0]->setTexture(drawable->texture());
    pass->colorAttachments()[0]->setLoadAction(MTLLoadActionClear);
    pass->colorAttachments()[0]->setClearColor(MTLClearColorMake(red, 0, 0, 1));
    buffer->renderCommandEncoderWithDescriptor(pass)->endEncoding();
    buffer->presentDrawable(drawable);
    return buffer;
  }
  std::shared_ptr<MTLCommandBuffer> clearAndPresent(double red = 1) {
    return clearAndPresent(red, queue);
  }

  // A buffer that clears a texture of its own, to tell buffers apart by.
  static std::shared_ptr<MTLCommandBuffer> clearTexture(double red, MTLCommandQueue &on) {
    auto pass = MTLRenderPassDescriptor::renderPassDescriptor();
    pass->colorAttachments()[0]->setTexture(alloc<MTLTexture>(1, 1, MTLPixelFormatBGRA8Unorm));
    pass->colorAttachments()[0]->setLoadAction(MTLLoadActionClear);
    pass->colorAttachments()[0]->setClearColor(MTLClearColorMake(red, 0, 0, 1));
    auto buffer = on.commandBuffer();
    buffer->renderCommandEncoderWithDescriptor(pass)->endEncoding();
    return buffer;
  }

  // The red byte of the pixel on screen.
  int redOnScreen() const {
    auto pixels = lastPresentedPixels(*layer);
    return pixels.presentCount ? pixels.at(0, 0)[2] : -1;
  }

  std::shared_ptr<CAMetalLayer> layer;
  std::shared_ptr<MTLCommandQueue> queue;
};

// What handlers saw, from whichever thread they ran on.
struct HandlerLog {
  std::mutex mutex;
  std::vector<MTLCommandBufferStatus> statuses;
  std::vector<int> order;
  bool onMainThread = false;

  std::function<void(MTLCommandBuffer &)> note(int index = 0) {
    return [this, index](MTLCommandBuffer &buffer) {
      std::lock_guard lock(mutex);
      statuses.push_back(buffer.status());
      order.push_back(index);
      onMainThread = onMainThread || NSThread::isMainThread();
    };
  }
};

TEST_F(CommandBuffer, CommitReturnsAtOnceAndTheGPUsThreadRunsTheWork) {
  HandlerLog log;
  setGPUPaused(true);
  auto buffer = clearAndPresent();
  buffer->addScheduledHandler(log.note());
  buffer->addCompletedHandler(log.note());
  buffer->commit();
  EXPECT_EQ(buffer->status(), MTLCommandBufferStatusCommitted);
  EXPECT_EQ(redOnScreen(), -1) << "nothing is on screen before the buffer completes";

  setGPUPaused(false);
  waitForGPUIdle();
  EXPECT_EQ(buffer->status(), MTLCommandBufferStatusCompleted);
  EXPECT_EQ(redOnScreen(), 255);
  EXPECT_EQ(log.statuses, (std::vector<MTLCommandBufferStatus>{MTLCommandBufferStatusScheduled,
                                                               MTLCommandBufferStatusCompleted}));
  EXPECT_FALSE(log.onMainThread) << "handlers run on a thread of the GPU's own";
}

TEST_F(CommandBuffer, RunInTheOrderTheyWereCommittedOnEveryQueue) {
  HandlerLog log;
  auto other = platform::MTLCreateSystemDefaultDevice()->newCommandQueue();
  setGPUPaused(true);
  for (int i = 0; i < 6; ++i) {
    auto buffer = clearTexture(0, i % 2 ? *other : *queue);
    buffer->addCompletedHandler(log.note(i));
    buffer->commit();
  }
  setGPUPaused(false);
  waitForGPUIdle();
  EXPECT_EQ(log.order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(CommandBuffer, WaitUntilCompletedReturnsWithTheDrawableOnScreen) {
  setGPUPaused(true);
  auto buffer = clearAndPresent();
  buffer->commit();
  std::thread resume([] { setGPUPaused(false); });
  buffer->waitUntilCompleted();
  EXPECT_EQ(buffer->status(), MTLCommandBufferStatusCompleted);
  EXPECT_EQ(redOnScreen(), 255);
  resume.join();
}

TEST_F(CommandBuffer, AHandlerWaitingForABufferBehindItAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        auto later = clearAndPresent();
        auto first = clearAndPresent();
        first->addCompletedHandler([&](MTLCommandBuffer &) { later->waitUntilCompleted(); });
        first->commit();
        later->commit();
        waitForGPUIdle();
      },
      "waitUntilCompleted in a handler, for a buffer behind it");
}

TEST_F(CommandBuffer, WaitingForAPausedGPUAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setGPUPaused(true);
  clearAndPresent()->commit();
  EXPECT_DEATH(waitForGPUIdle(), "the GPU is paused with work committed");
}

// In manual time the GPU's work takes none of it: a pass of the main run
// loop finds what a handler queued for the main thread, and that comes before
// whatever the main thread queues after the commit.
TEST_F(CommandBuffer, InManualTimeWhatAHandlerQueuesComesFirst) {
  std::vector<std::string> ran;
  auto buffer = clearAndPresent();
  buffer->addCompletedHandler([&](MTLCommandBuffer &) {
    platform::dispatchAsync(dispatch_get_main_queue(), [&] { ran.push_back("handler's"); });
  });
  buffer->commit();
  platform::dispatchAsync(dispatch_get_main_queue(), [&] { ran.push_back("main thread's"); });
  advanceTime(0);
  EXPECT_EQ(ran, (std::vector<std::string>{"handler's", "main thread's"}));
}

TEST_F(CommandBuffer, TheRecordKeepsOnlyTheNewestBuffers) {
  const std::size_t total = 3 * kRecordedCommandBuffers + 5;
  for (std::size_t i = 0; i < total; ++i)
    clearTexture(static_cast<double>(i), *queue)->commit();
  waitForGPUIdle();
  auto kept = committedCommandBuffers();
  ASSERT_EQ(kept.size(), kRecordedCommandBuffers);
  EXPECT_EQ(committedCommandBufferCount(), total);
  EXPECT_EQ(kept.front().front().clearColor.red,
            static_cast<double>(total - kRecordedCommandBuffers));
  EXPECT_EQ(kept.back().front().clearColor.red, static_cast<double>(total - 1));
}

TEST_F(CommandBuffer, ARefusedRenderEncoderIsNilOnceAndTheNextIsMade) {
  auto pass = MTLRenderPassDescriptor::renderPassDescriptor();
  pass->colorAttachments()[0]->setTexture(alloc<MTLTexture>(1, 1, MTLPixelFormatBGRA8Unorm));
  refuseNextRenderEncoder();
  auto refused = queue->commandBuffer();
  EXPECT_EQ(refused->renderCommandEncoderWithDescriptor(pass), nullptr);
  auto next = queue->commandBuffer();
  auto encoder = next->renderCommandEncoderWithDescriptor(pass);
  ASSERT_NE(encoder, nullptr);
  encoder->endEncoding();
  next->commit();
  waitForGPUIdle();
  EXPECT_EQ(committedCommandBufferCount(), 1u);
}

} // namespace
