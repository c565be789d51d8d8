#include <gtest/gtest.h>

#include "imaging/ImageScalers.h"
#include "imaging/LImage.h"

namespace {

struct ScalerCall {
    int count = 0;
    int32_t destinationFormat = -1;
    bool destinationHadPixels = false;
};
ScalerCall drawingCalls, planarCalls;

bool Record(ScalerCall& call, LImage& destination)
{
    ++call.count;
    call.destinationFormat = destination.format.format;
    call.destinationHadPixels = destination.IsValid();
    return true;
}
bool FakeDrawing(LImage& destination, LImage&)
{
    return Record(drawingCalls, destination);
}
bool FakePlanar(LImage& destination, LImage&)
{
    return Record(planarCalls, destination);
}

// Installs recording scalers for one test and takes them away afterwards.
class ScaleDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        drawingCalls = {};
        planarCalls = {};
        InstallDrawingImageScaler(&FakeDrawing);
        InstallPlanarImageScaler(&FakePlanar);
    }
    void TearDown() override
    {
        InstallDrawingImageScaler(nullptr);
        InstallPlanarImageScaler(nullptr);
    }
};

} // namespace

TEST_F(ScaleDispatch, FormatsGoToTheirScalerWithAnAllocatedDestination)
{
    struct Case {
        int32_t from, to;
        bool drawn, planar;
    } cases[] = {
            {0, 0, true, false},  {1, 5, true, false},  {6, 6, true, false},
            {3, 10, true, false}, {8, 8, false, true},  {9, 9, false, true},
            {8, 9, false, false}, {7, 7, false, false}, {12, 12, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        drawingCalls = {};
        planarCalls = {};
        LImage source, destination;
        source.Create(c.from, 9, 7);
        ASSERT_TRUE(source.IsValid());
        destination.format.Init(c.to, 4, 3); // described, without pixels
        EXPECT_EQ(c.drawn || c.planar, LImage::ScaleWithBestMethod(destination, source));
        EXPECT_EQ(c.drawn ? 1 : 0, drawingCalls.count);
        EXPECT_EQ(c.planar ? 1 : 0, planarCalls.count);
        ScalerCall& call = c.drawn ? drawingCalls : planarCalls;
        if (call.count) {
            EXPECT_TRUE(call.destinationHadPixels);
            EXPECT_EQ(c.to, call.destinationFormat);
        }
        EXPECT_EQ(4, destination.format.width);
        EXPECT_EQ(3, destination.format.height);
    }
}

TEST(ScaleWithBestMethod, InvalidImagesAndMissingScalersAnswerFalse)
{
    LImage source, destination, empty;
    source.Create(0, 8, 8);
    destination.Create(0, 4, 4);
    EXPECT_FALSE(LImage::ScaleWithBestMethod(destination, empty));
    EXPECT_FALSE(LImage::ScaleWithBestMethod(empty, source));
    // Nothing installed: the layers that draw and the video component are not there.
    EXPECT_FALSE(LImage::ScaleWithBestMethod(destination, source));
    LImage planar, planarOut;
    planar.Create(8, 8, 8);
    planarOut.Create(8, 4, 4);
    EXPECT_FALSE(LImage::ScaleWithBestMethod(planarOut, planar));
}
