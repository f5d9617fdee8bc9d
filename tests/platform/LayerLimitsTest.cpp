#include "PlatformTest.h"
#include "Raises.h"

#include "objc/AutoreleasePool.h"
#include "objc/Methods.h"
#include "quartzcore/CALayer.h"

#include <functional>
#include <limits>

using platform::sendMessage;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

id newLayer() { return sendMessage<id>(reinterpret_cast<id>(objc_getClass("CALayer")), "layer"); }
} // namespace

using LayerLimits = PlatformTest;

TEST_F(LayerLimits, OpacityOutsideZeroToOneIsClampedAsItIsSet) {
  struct Case {
    float set, kept;
  };
  platform::AutoreleaseScope pool;
  id layer = newLayer();
  for (auto [set, kept] : {Case{1.5f, 1}, Case{-0.5f, 0}, Case{0.3f, 0.3f},
                           Case{static_cast<float>(kInf), 1}, Case{static_cast<float>(-kInf), 0}}) {
    sendMessage(layer, "setOpacity:", set);
    EXPECT_EQ(sendMessage<float>(layer, "opacity"), kept) << set;
  }
}

TEST_F(LayerLimits, FiniteGeometryAtTheExtremesIsKept) {
  platform::AutoreleaseScope pool;
  id layer = newLayer();
  constexpr double kHuge = std::numeric_limits<double>::max();
  sendMessage(layer, "setPosition:", CGPointMake(-kHuge, kHuge));
  EXPECT_EQ(sendMessage<CGPoint>(layer, "position"), CGPointMake(-kHuge, kHuge));
  CATransform3D t = CATransform3DMakeScale(kHuge, -kHuge, 0);
  sendMessage(layer, "setTransform:", t);
  EXPECT_EQ(sendMessage<CATransform3D>(layer, "transform"), t);
}

namespace {
struct GeometryCase {
  const char *name;
  std::function<void(id)> set;
  // What the report says after the exception's name.
  const char *reason;
};

void PrintTo(const GeometryCase &c, std::ostream *os) { *os << c.name; }

CATransform3D withEntry(CGFloat CATransform3D::*entry, CGFloat value) {
  CATransform3D t = CATransform3DIdentity;
  t.*entry = value;
  return t;
}

const GeometryCase kGeometryCases[] = {
    {"PositionWithNaN", [](id l) { sendMessage(l, "setPosition:", CGPointMake(kNaN, 4)); },
     "CALayer position contains NaN: \\[nan 4\\]"},
    {"PositionAtInfinity", [](id l) { sendMessage(l, "setPosition:", CGPointMake(3, -kInf)); },
     "CALayer position is not finite: \\[3 -inf\\]"},
    {"BoundsWithNaN", [](id l) { sendMessage(l, "setBounds:", CGRectMake(0, 0, kNaN, 15)); },
     "CALayer bounds contains NaN: \\[0 0; nan 15\\]"},
    {"BoundsAtInfinity", [](id l) { sendMessage(l, "setBounds:", CGRectMake(kInf, 0, 10, 15)); },
     "CALayer bounds is not finite: \\[inf 0; 10 15\\]"},
    {"FrameWithNaN", [](id l) { sendMessage(l, "setFrame:", CGRectMake(1, kNaN, 10, 15)); },
     "CALayer frame contains NaN: \\[1 nan; 10 15\\]"},
    {"FrameAtInfinity", [](id l) { sendMessage(l, "setFrame:", CGRectMake(1, 2, 10, kInf)); },
     "CALayer frame is not finite: \\[1 2; 10 inf\\]"},
    {"TransformWithNaN",
     [](id l) { sendMessage(l, "setTransform:", withEntry(&CATransform3D::m41, kNaN)); },
     "CALayer transform contains NaN: \\[1 0 0 0; 0 1 0 0; 0 0 1 0; nan 0 0 1\\]"},
    {"TransformAtInfinity",
     [](id l) { sendMessage(l, "setTransform:", withEntry(&CATransform3D::m22, kInf)); },
     "CALayer transform is not finite: \\[1 0 0 0; 0 inf 0 0; 0 0 1 0; 0 0 0 1\\]"},
};

class LayerGeometry : public PlatformTest, public ::testing::WithParamInterface<GeometryCase> {};
} // namespace

TEST_P(LayerGeometry, ThatIsNotFiniteRaisesNamingTheValueAndIsNotTaken) {
  platform::AutoreleaseScope pool;
  id layer = newLayer();
  sendMessage(layer, "setFrame:", CGRectMake(1, 2, 3, 4));
  CATransform3D transform = CATransform3DMakeScale(2, 2, 1);
  sendMessage(layer, "setTransform:", transform);
  EXPECT_TRUE(raises([&] { GetParam().set(layer); }, CALayerInvalidGeometry,
                     std::string("^") + GetParam().reason + "$"));
  EXPECT_EQ(sendMessage<CGRect>(layer, "frame"), CGRectMake(1, 2, 3, 4));
  EXPECT_EQ(sendMessage<CATransform3D>(layer, "transform"), transform);
}

TEST_F(LayerLimits, UncaughtInvalidGeometryEndsTheProcessWithItsNameAndReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  platform::AutoreleaseScope pool;
  id layer = newLayer();
  EXPECT_DEATH(uncaught([&] { sendMessage(layer, "setPosition:", CGPointMake(kNaN, 4)); }),
               "\\*\\*\\* Terminating app due to uncaught exception 'CALayerInvalidGeometry', "
               "reason: 'CALayer position contains NaN: \\[nan 4\\]'");
}

INSTANTIATE_TEST_SUITE_P(Properties, LayerGeometry, ::testing::ValuesIn(kGeometryCases),
                         [](const auto &info) { return std::string(info.param.name); });
