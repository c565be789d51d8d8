#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/ops/ResampleImageRect.h"

namespace {

class RecordingTaskResampleImageRect : public LNullTaskContext {
public:
    bool IsStopRequested() override { return stop; }
    void SetProgress(double fraction) override { progress = fraction; }
    bool stop = false;
    double progress = -1;
};

// A 4 x 4 24-bit image whose pixel (x, y) has the bytes x, y and 9.
void MakeCoordinates(LImage& image)
{
    image.Create(1, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = image.GetPixels() + y * image.rowStride0 + x * 3;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 9;
        }
}

TEST(ResampleImageRect, ClampsTheRectangleToTheSourceAndReportsProgress)
{
    struct Case {
        double rect[4];
        int32_t width, height;
        int firstX, firstY, lastX, lastY; // source pixel of the target's first and last pixel
    };
    const Case cases[] = {
            {{0, 0, 4294967295.0, 4294967295.0}, 4, 4, 0, 0, 3, 3}, // the whole image, copied
            {{2, 2, 100, 100}, 2, 2, 2, 2, 3, 3},                   // cut at the right and bottom edges
            {{-2, -2, 4, 4}, 1, 1, 1, 1, 1, 1},                     // the part before the image is cut off
            {{1, 0, 2, 4}, 1, 2, 2, 1, 2, 3},
    };
    for (const Case& c : cases) {
        LImage source, target;
        MakeCoordinates(source);
        target.Create(1, c.width, c.height);
        RecordingTaskResampleImageRect task;
        int result = -1;
        ResampleImageRect(result, task, source, c.rect, target);
        ASSERT_EQ(result, 0) << c.rect[0] << "," << c.rect[1];
        EXPECT_EQ(task.progress, 1.0);
        const uint8_t* first = target.GetPixels();
        const uint8_t* last = first + (c.height - 1) * target.rowStride0 + (c.width - 1) * 3;
        EXPECT_EQ(first[0], c.firstX);
        EXPECT_EQ(first[1], c.firstY);
        EXPECT_EQ(last[0], c.lastX);
        EXPECT_EQ(last[1], c.lastY);
    }
}

TEST(ResampleImageRect, StopsBeforeTheWorkAndRefusesEmptyRectangles)
{
    LImage source, target;
    MakeCoordinates(source);
    target.Create(1, 2, 2);
    RecordingTaskResampleImageRect stopped;
    stopped.stop = true;
    const double whole[4] = {0, 0, 4, 4};
    int result = -1;
    ResampleImageRect(result, stopped, source, whole, target);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(stopped.progress, -1);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double bad[][4] = {{4, 0, 2, 2}, {0, 0, 0, 4}, {0, 0, nan, 4}, {-10, 0, 5, 4}};
    for (const auto& rect : bad) {
        RecordingTaskResampleImageRect task;
        ResampleImageRect(result, task, source, rect, target);
        EXPECT_EQ(result, 2) << rect[0] << "," << rect[2];
    }
}

} // namespace
