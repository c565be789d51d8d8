#include "testsupport/GpuTestSupport.h"

#include "imaging/gpu/GpuTextures.h"
#include "imaging/ops/BlendModes.h"
#include "imaging/ops/MirrorKernels.h"

namespace {

// Mirror, flip and half turn through LImage's transforms, or colour inversion.
constexpr int32_t kInvert = 100;

int Apply(int32_t operation, LImage& destination, LImage& source)
{
    if (operation == kInvert)
        return InvertColours32(destination, source);
    return &destination == &source ? LImage::TransformInPlace(source, operation)
                                   : LImage::TransformTo(destination, source, operation);
}

// Which image is GPU-held before the call.
enum class Placement { Source, InPlace, Destination };

struct TransformCase {
    int32_t operation;
    Placement placement;
};

// With a device, GPU-held images are transformed on the GPU and stay GPU-held on the device they
// were on; without one (the run without a display) the same calls run on the processor. Either way
// the pixels are those of the processor kernels on CPU copies.
TEST(GpuTransforms, GpuHeldImagesMatchTheProcessorResult)
{
    const bool expectGpu = !ExpectNoGpu();
    const TransformCase cases[] = {
            {kImageOperationMirror, Placement::Source},
            {kImageOperationMirror, Placement::InPlace},
            {kImageOperationMirror, Placement::Destination},
            {kImageOperationFlip, Placement::Source},
            {kImageOperationFlip, Placement::InPlace},
            {kImageOperationFlip, Placement::Destination},
            {kImageOperationHalfTurn, Placement::Source},
            {kImageOperationHalfTurn, Placement::InPlace},
            {kImageOperationHalfTurn, Placement::Destination},
            {kInvert, Placement::Source},
            {kInvert, Placement::InPlace},
            {kInvert, Placement::Destination},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "operation " << c.operation << ", placement " << int(c.placement));
        LImage pattern, cpuSource, expected;
        MakePattern(pattern, 13, 7, 9);
        ASSERT_TRUE(cpuSource.CopyFrom(pattern));
        expected.Create(0, 13, 7);
        ASSERT_EQ(0, Apply(c.operation, expected, cpuSource));

        LImage source, destination;
        ASSERT_TRUE(source.CopyFrom(pattern));
        destination.Create(0, 13, 7);
        LImage& onGpu = c.placement == Placement::Destination ? destination : source;
        const bool moved = onGpu.MoveToGpu(nullptr);
        ASSERT_EQ(expectGpu, moved);
        if (moved && c.placement == Placement::Destination) {
            ASSERT_FALSE(source.IsGpuHeld());
        }
        const GpuDeviceSlot device = GetImageDevice(onGpu);

        LImage& result = c.placement == Placement::InPlace ? source : destination;
        ASSERT_EQ(0, Apply(c.operation, result, c.placement == Placement::InPlace ? result : source));
        EXPECT_EQ(moved, result.IsGpuHeld());
        if (moved) {
            EXPECT_EQ(device, GetImageDevice(result));
        }
        EXPECT_LE(MaxDifference(expected, result), moved ? 1 : 0);
    }
}

// The kernels' own entry points on a GPU-held source of another size than the destination: the
// destination becomes the source's size.
TEST(GpuTransforms, KernelCopyTakesTheSourceSize)
{
    LImage pattern, source, destination, expected;
    MakePattern(pattern, 6, 3, 4);
    ASSERT_TRUE(source.CopyFrom(pattern));
    const bool moved = source.MoveToGpu(nullptr);
    ASSERT_EQ(!ExpectNoGpu(), moved);
    destination.Create(0, 2, 2);
    expected.Create(0, 6, 3);
    ASSERT_EQ(0, HalfTurnImage32(pattern, expected));
    ASSERT_EQ(0, HalfTurnImage32(source, destination));
    EXPECT_EQ(moved, destination.IsGpuHeld());
    EXPECT_LE(MaxDifference(expected, destination), moved ? 1 : 0);
}

} // namespace
