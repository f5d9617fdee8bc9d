#include "PlatformTest.h"

#include "Block.h"
#include "foundation/NSError.h"
#include "metal/MTLDevice.h"
#include "objc/AutoreleasePool.h"
#include "objc/BlockLayout.h"
#include "objc/Methods.h"
#include "quartzcore/CAMetalLayer.h"
#include "testing/MetalTesting.h"

#include <cstdlib>
#include <cstring>

using platform::sendMessage;
using Kind = platform::testing::RecordedCommand::Kind;

namespace {

// A triangle over the whole target, coloured by the fragment bytes at index 0.
const char *kFill = R"(
#include <metal_stdlib>
using namespace metal;

vertex float4 cover_vertex(uint id [[vertex_id]]) {
  return float4(id == 1 ? 3.0f : -1.0f, id == 2 ? 3.0f : -1.0f, 0.0f, 1.0f);
}

fragment float4 fill_fragment(constant float4 &colour [[buffer(0)]]) { return colour; }
)";

id classNamed(const char *name) { return reinterpret_cast<id>(objc_getClass(name)); }

id string(const char *text) {
  return sendMessage<id>(classNamed("NSString"), "stringWithUTF8String:", text);
}

template <class T> std::shared_ptr<T> standIn(id object) {
  return objc_cast<T>(NSObject::fromObject(object));
}

// A stack block, as a compiler lays one out, capturing where it reports to.
struct Completion {
  id buffer = nullptr;
  NSUInteger status = 0;
  int calls = 0;
};
struct CompletionBlock {
  platform::BlockLiteral literal;
  Completion *completion;
};
void complete(CompletionBlock *block, id buffer) {
  block->completion->buffer = buffer;
  block->completion->status = sendMessage<NSUInteger>(buffer, "status");
  ++block->completion->calls;
}
platform::BlockDescriptor completionDescriptor{0, sizeof(CompletionBlock), nullptr, nullptr};

// The glow's pipeline: premultiplied colour over what the target holds.
id makePipeline(id device, id library) {
  id descriptor =
      sendMessage<id>(sendMessage<id>(classNamed("MTLRenderPipelineDescriptor"), "alloc"), "init");
  id vertex = sendMessage<id>(library, "newFunctionWithName:", string("cover_vertex"));
  id fragment = sendMessage<id>(library, "newFunctionWithName:", string("fill_fragment"));
  sendMessage(descriptor, "setVertexFunction:", vertex);
  sendMessage(descriptor, "setFragmentFunction:", fragment);
  sendMessage(vertex, "release");
  sendMessage(fragment, "release");
  id attachment = sendMessage<id>(sendMessage<id>(descriptor, "colorAttachments"),
                                  "objectAtIndexedSubscript:", NSUInteger{0});
  sendMessage(attachment, "setPixelFormat:", MTLPixelFormatBGRA8Unorm);
  sendMessage(attachment, "setBlendingEnabled:", true);
  sendMessage(attachment, "setRgbBlendOperation:", MTLBlendOperationAdd);
  sendMessage(attachment, "setAlphaBlendOperation:", MTLBlendOperationAdd);
  sendMessage(attachment, "setSourceRGBBlendFactor:", MTLBlendFactorOne);
  sendMessage(attachment, "setDestinationRGBBlendFactor:", MTLBlendFactorOneMinusSourceAlpha);
  sendMessage(attachment, "setSourceAlphaBlendFactor:", MTLBlendFactorOne);
  sendMessage(attachment, "setDestinationAlphaBlendFactor:", MTLBlendFactorOneMinusSourceAlpha);
  id error = nullptr;
  id pipeline =
      sendMessage<id>(device, "newRenderPipelineStateWithDescriptor:error:", descriptor, &error);
  EXPECT_EQ(error, nullptr);
  sendMessage(descriptor, "release");
  return pipeline;
}

} // namespace

using MetalMessages = PlatformTest;

TEST_F(MetalMessages, TheGlowsSequenceDrawsAndPresentsAFrame) {
  platform::AutoreleaseScope pool;
  id device = MTLCreateSystemDefaultDevice();
  ASSERT_TRUE(device);
  id queue = sendMessage<id>(device, "newCommandQueue");
  id error = nullptr;
  id library = sendMessage<id>(device, "newLibraryWithSource:options:error:", string(kFill),
                               static_cast<id>(nullptr), &error);
  ASSERT_TRUE(library) << standIn<NSError>(error)->localizedDescription();
  id pipeline = makePipeline(device, library);
  ASSERT_TRUE(pipeline);

  id layer = sendMessage<id>(classNamed("CAMetalLayer"), "layer");
  sendMessage(layer, "setDevice:", device);
  sendMessage(layer, "setPixelFormat:", MTLPixelFormatBGRA8Unorm);
  sendMessage(layer, "setFramebufferOnly:", false);
  sendMessage(layer, "setDrawableSize:", CGSizeMake(4, 2));
  EXPECT_EQ(sendMessage<CGSize>(layer, "drawableSize"), CGSizeMake(4, 2));
  id drawable = sendMessage<id>(layer, "nextDrawable");
  ASSERT_TRUE(drawable);

  id pass = sendMessage<id>(classNamed("MTLRenderPassDescriptor"), "renderPassDescriptor");
  id attachment = sendMessage<id>(sendMessage<id>(pass, "colorAttachments"),
                                  "objectAtIndexedSubscript:", NSUInteger{0});
  sendMessage(attachment, "setTexture:", sendMessage<id>(drawable, "texture"));
  sendMessage(attachment, "setLoadAction:", MTLLoadActionClear);
  sendMessage(attachment, "setStoreAction:", MTLStoreActionStore);
  sendMessage(attachment, "setClearColor:", MTLClearColorMake(0, 0, 1, 1));

  id buffer = sendMessage<id>(queue, "commandBuffer");
  Completion completion;
  CompletionBlock handler{
      {_NSConcreteStackBlock, 0, 0, reinterpret_cast<void (*)()>(&complete), &completionDescriptor},
      &completion};
  sendMessage(buffer, "addCompletedHandler:", reinterpret_cast<id>(&handler));
  id encoder = sendMessage<id>(buffer, "renderCommandEncoderWithDescriptor:", pass);
  ASSERT_TRUE(encoder);
  sendMessage(encoder, "setRenderPipelineState:", pipeline);
  const float colour[4] = {1, 0, 0, 1};
  sendMessage(encoder, "setFragmentBytes:length:atIndex:", static_cast<const void *>(colour),
              NSUInteger{sizeof colour}, NSUInteger{0});
  sendMessage(encoder, "drawPrimitives:vertexStart:vertexCount:", MTLPrimitiveTypeTriangle,
              NSUInteger{0}, NSUInteger{3});
  sendMessage(encoder, "endEncoding");
  sendMessage(buffer, "presentDrawable:", drawable);
  sendMessage(buffer, "commit");
  sendMessage(buffer, "waitUntilCompleted");
  // Its handler may still be running when the buffer has completed.
  platform::testing::waitForGPUIdle();

  EXPECT_EQ(completion.calls, 1);
  EXPECT_EQ(completion.buffer, buffer);
  EXPECT_EQ(completion.status, MTLCommandBufferStatusCompleted);
  auto pixels = platform::testing::lastPresentedPixels(*standIn<CAMetalLayer>(layer));
  ASSERT_EQ(pixels.presentCount, 1);
  ASSERT_EQ(pixels.width, 4u);
  const std::uint8_t red[4] = {0, 0, 255, 255};
  EXPECT_EQ(std::memcmp(pixels.at(3, 1), red, 4), 0) << "the draw covers the clear colour";

  auto buffers = platform::testing::committedCommandBuffers();
  ASSERT_EQ(buffers.size(), 1u);
  std::vector<Kind> kinds;
  for (const auto &command : buffers[0])
    kinds.push_back(command.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::beginRenderPass, Kind::setRenderPipelineState,
                                      Kind::setFragmentBytes, Kind::drawPrimitives,
                                      Kind::endEncoding, Kind::presentDrawable, Kind::commit}));
  EXPECT_EQ(buffers[0][0].storeAction, MTLStoreActionStore);
  EXPECT_EQ(buffers[0][0].clearColor, MTLClearColorMake(0, 0, 1, 1));
  EXPECT_EQ(buffers[0][2].bytes.size(), sizeof colour);

  for (id owned : {pipeline, library, queue, device})
    sendMessage(owned, "release");
}

TEST_F(MetalMessages, FailuresComeBackAsAutoreleasedErrors) {
  id device = MTLCreateSystemDefaultDevice();
  std::weak_ptr<NSError> compileError, pipelineError;
  {
    platform::AutoreleaseScope pool;
    id error = nullptr;
    EXPECT_FALSE(sendMessage<id>(device, "newLibraryWithSource:options:error:",
                                 string("not a shader"), static_cast<id>(nullptr), &error));
    auto compile = standIn<NSError>(error);
    ASSERT_TRUE(compile);
    EXPECT_EQ(compile->code(), MTLLibraryErrorCompileFailure);
    EXPECT_EQ(compile->domain(), MTLLibraryErrorDomain);
    compileError = compile;

    id descriptor = sendMessage<id>(classNamed("MTLRenderPipelineDescriptor"), "new");
    error = nullptr;
    EXPECT_FALSE(
        sendMessage<id>(device, "newRenderPipelineStateWithDescriptor:error:", descriptor, &error));
    pipelineError = standIn<NSError>(error);
    ASSERT_FALSE(pipelineError.expired());
    EXPECT_FALSE(sendMessage<id>(device, "newRenderPipelineStateWithDescriptor:error:", descriptor,
                                 static_cast<id *>(nullptr)))
        << "callers may pass no error pointer";
    sendMessage(descriptor, "release");
    EXPECT_FALSE(compileError.expired());
  }
  EXPECT_TRUE(compileError.expired()) << "the pool held the only reference";
  EXPECT_TRUE(pipelineError.expired());
  sendMessage(device, "release");
}

TEST_F(MetalMessages, NewMethodsHandOverOwnershipAndTheRestAutorelease) {
  std::weak_ptr<NSObject> queue, library, function, buffer, pass;
  auto device = platform::MTLCreateSystemDefaultDevice();
  {
    platform::AutoreleaseScope pool;
    id deviceObject = MTLCreateSystemDefaultDevice();
    EXPECT_EQ(deviceObject, device->objcObject());
    EXPECT_EQ(device->retainCount(), 1u);
    id q = sendMessage<id>(deviceObject, "newCommandQueue");
    id b = sendMessage<id>(q, "commandBuffer");
    id l = sendMessage<id>(deviceObject, "newLibraryWithSource:options:error:", string(kFill),
                           static_cast<id>(nullptr), static_cast<id *>(nullptr));
    id f = sendMessage<id>(l, "newFunctionWithName:", string("fill_fragment"));
    id p = sendMessage<id>(classNamed("MTLRenderPassDescriptor"), "renderPassDescriptor");
    queue = NSObject::fromObject(q);
    library = NSObject::fromObject(l);
    function = NSObject::fromObject(f);
    buffer = NSObject::fromObject(b);
    pass = NSObject::fromObject(p);
    for (id owned : {q, f, l, deviceObject})
      sendMessage(owned, "release");
    EXPECT_TRUE(queue.expired());
    EXPECT_TRUE(library.expired());
    EXPECT_TRUE(function.expired());
    EXPECT_EQ(device->retainCount(), 0u) << "the system keeps its device without a retain";
    EXPECT_FALSE(buffer.expired()) << "autoreleased: alive until the pool drains";
    EXPECT_FALSE(pass.expired());
  }
  EXPECT_TRUE(buffer.expired());
  EXPECT_TRUE(pass.expired());
}

TEST_F(MetalMessages, NoDeviceWhenMetalIsSwitchedOff) {
  platform::testing::setMetalDeviceAvailable(false);
  EXPECT_EQ(MTLCreateSystemDefaultDevice(), nullptr);
}

TEST_F(MetalMessages, ADualGPUMacListsBothAndDefaultsToTheDiscreteOne) {
  platform::AutoreleaseScope pool;
  platform::testing::setMetalDevices({{"integrated", true}, {"discrete", false}});
  id observer = nullptr;
  id devices = MTLCopyAllDevicesWithObserver(&observer, nullptr);
  EXPECT_NE(observer, nullptr);
  EXPECT_EQ(platform::testing::deviceObserverCount(), 1u);
  MTLRemoveDeviceObserver(observer);
  EXPECT_EQ(platform::testing::deviceObserverCount(), 0u);
  ASSERT_EQ(sendMessage<NSUInteger>(devices, "count"), 2u);
  id first = sendMessage<id>(devices, "objectAtIndex:", NSUInteger{0});
  id second = sendMessage<id>(devices, "objectAtIndex:", NSUInteger{1});
  EXPECT_TRUE(sendMessage<bool>(first, "isLowPower"));
  EXPECT_FALSE(sendMessage<bool>(second, "isLowPower"));
  id chosen = MTLCreateSystemDefaultDevice();
  EXPECT_EQ(chosen, second);
  sendMessage(chosen, "release");
  sendMessage(devices, "release");

  platform::testing::setMetalDeviceAvailable(false);
  devices = MTLCopyAllDevicesWithObserver(&observer, nullptr);
  EXPECT_EQ(sendMessage<NSUInteger>(devices, "count"), 0u);
  sendMessage(devices, "release");
}

TEST_F(MetalMessages, ALayerIsColourMatchedOnlyOnceGivenAColourSpace) {
  auto layer = CAMetalLayer::layer();
  id object = layer->objcObject();
  EXPECT_EQ(sendMessage<id>(object, "colorspace"), nullptr);
  EXPECT_EQ(CGColorSpaceCreateWithName(string("no such space")), nullptr);
  id sRGB = CGColorSpaceCreateWithName(kCGColorSpaceSRGB);
  ASSERT_NE(sRGB, nullptr);
  sendMessage(object, "setColorspace:", sRGB);
  sendMessage(sRGB, "release");
  ASSERT_NE(layer->colorspace(), nullptr) << "the layer keeps what it was given";
  EXPECT_EQ(layer->colorspace()->name(), platform::kCGColorSpaceSRGB);
  sendMessage(object, "setColorspace:", static_cast<id>(nullptr));
  EXPECT_EQ(layer->colorspace(), nullptr);
}

TEST_F(MetalMessages, SettingAColourAttachmentCopiesItsStateAndNilRestoresTheDefaults) {
  platform::AutoreleaseScope pool;
  id descriptor = sendMessage<id>(classNamed("MTLRenderPipelineDescriptor"), "new");
  id attachments = sendMessage<id>(descriptor, "colorAttachments");
  id second = sendMessage<id>(attachments, "objectAtIndexedSubscript:", NSUInteger{1});
  id source = sendMessage<id>(classNamed("MTLRenderPipelineColorAttachmentDescriptor"), "new");
  sendMessage(source, "setPixelFormat:", MTLPixelFormatBGRA8Unorm);
  sendMessage(attachments, "setObject:atIndexedSubscript:", source, NSUInteger{1});
  sendMessage(source, "setBlendingEnabled:", true);

  EXPECT_EQ(sendMessage<id>(attachments, "objectAtIndexedSubscript:", NSUInteger{1}), second);
  EXPECT_EQ(sendMessage<MTLPixelFormat>(second, "pixelFormat"), MTLPixelFormatBGRA8Unorm);
  EXPECT_FALSE(sendMessage<bool>(second, "isBlendingEnabled")) << "a copy, not the source";
  EXPECT_EQ(standIn<MTLRenderPipelineDescriptor>(descriptor)->colorAttachments()[1]->pixelFormat(),
            MTLPixelFormatBGRA8Unorm);
  sendMessage(attachments, "setObject:atIndexedSubscript:", static_cast<id>(nullptr),
              NSUInteger{1});
  EXPECT_EQ(sendMessage<MTLPixelFormat>(second, "pixelFormat"), MTLPixelFormatInvalid);

  id pass = sendMessage<id>(classNamed("MTLRenderPassDescriptor"), "renderPassDescriptor");
  id passAttachments = sendMessage<id>(pass, "colorAttachments");
  id first = sendMessage<id>(passAttachments, "objectAtIndexedSubscript:", NSUInteger{0});
  sendMessage(first, "setLoadAction:", MTLLoadActionClear);
  sendMessage(passAttachments, "setObject:atIndexedSubscript:", static_cast<id>(nullptr),
              NSUInteger{0});
  EXPECT_EQ(sendMessage<MTLLoadAction>(first, "loadAction"), MTLLoadActionDontCare);
  EXPECT_EQ(sendMessage<MTLClearColor>(first, "clearColor"), MTLClearColorMake(0, 0, 0, 1));

  sendMessage(source, "release");
  sendMessage(descriptor, "release");
}

TEST_F(MetalMessages, AColourAttachmentBeyondTheEighthIsAFault) {
  platform::AutoreleaseScope pool;
  id pass = sendMessage<id>(classNamed("MTLRenderPassDescriptor"), "renderPassDescriptor");
  id attachments = sendMessage<id>(pass, "colorAttachments");
  EXPECT_DEATH(sendMessage<id>(attachments, "objectAtIndexedSubscript:", NSUInteger{8}),
               "colour attachment 8 is beyond the last, 7");
}

TEST_F(MetalMessages, CompletedHandlersAreAddedBeforeCommit) {
  platform::AutoreleaseScope pool;
  id device = MTLCreateSystemDefaultDevice();
  id queue = sendMessage<id>(device, "newCommandQueue");
  id buffer = sendMessage<id>(queue, "commandBuffer");
  sendMessage(buffer, "commit");
  platform::testing::waitForGPUIdle();
  Completion completion;
  CompletionBlock handler{
      {_NSConcreteStackBlock, 0, 0, reinterpret_cast<void (*)()>(&complete), &completionDescriptor},
      &completion};
  EXPECT_DEATH(sendMessage(buffer, "addCompletedHandler:", reinterpret_cast<id>(&handler)),
               "addCompletedHandler: on a command buffer that is already committed");
  sendMessage(queue, "release");
  sendMessage(device, "release");
}

TEST_F(MetalMessages, ClassesAnswerForMetalsProtocols) {
  platform::AutoreleaseScope pool;
  id device = MTLCreateSystemDefaultDevice();
  id queue = sendMessage<id>(device, "newCommandQueue");
  id buffer = sendMessage<id>(queue, "commandBuffer");
  id layer = sendMessage<id>(classNamed("CAMetalLayer"), "layer");
  sendMessage(layer, "setDevice:", device);
  sendMessage(layer, "setDrawableSize:", CGSizeMake(2, 2));
  id drawable = sendMessage<id>(layer, "nextDrawable");
  id pass = sendMessage<id>(classNamed("MTLRenderPassDescriptor"), "renderPassDescriptor");
  id attachment = sendMessage<id>(sendMessage<id>(pass, "colorAttachments"),
                                  "objectAtIndexedSubscript:", NSUInteger{0});
  sendMessage(attachment, "setTexture:", sendMessage<id>(drawable, "texture"));
  id encoder = sendMessage<id>(buffer, "renderCommandEncoderWithDescriptor:", pass);

  struct Conformance {
    id object;
    const char *protocol;
  };
  for (auto [object, protocol] : {
           Conformance{device, "MTLDevice"},
           Conformance{queue, "MTLCommandQueue"},
           Conformance{buffer, "MTLCommandBuffer"},
           Conformance{encoder, "MTLRenderCommandEncoder"},
           Conformance{encoder, "MTLCommandEncoder"},
           Conformance{sendMessage<id>(drawable, "texture"), "MTLTexture"},
           Conformance{sendMessage<id>(drawable, "texture"), "MTLResource"},
           Conformance{drawable, "CAMetalDrawable"},
           Conformance{drawable, "MTLDrawable"},
       }) {
    Protocol *declared = objc_getProtocol(protocol);
    ASSERT_TRUE(declared) << protocol;
    EXPECT_TRUE(sendMessage<bool>(object, "conformsToProtocol:", declared))
        << object_getClassName(object) << " " << protocol;
    EXPECT_EQ(objc_getClass(protocol), nullptr) << "the class behind " << protocol << " is private";
  }
  unsigned count = 0;
  Protocol **incorporated = protocol_copyProtocolList(objc_getProtocol("CAMetalDrawable"), &count);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(incorporated[0], objc_getProtocol("MTLDrawable"));
  std::free(incorporated);
  EXPECT_FALSE(class_conformsToProtocol(object_getClass(queue), objc_getProtocol("MTLDevice")));

  sendMessage(encoder, "endEncoding");
  sendMessage(queue, "release");
  sendMessage(device, "release");
}
