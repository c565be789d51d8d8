#include <gtest/gtest.h>

#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/ops/ToneTable.h"

#include "testsupport/StoppedTaskContext.h"

#include <cstring>

namespace {

TEST(ToneTables, StopsInsertInRisingOrderAfterEqualOnes)
{
    ToneStop stops[5];
    const float positions[5] = {0.7f, 0.0f, 0.3f, 0.3f, 2.0f}; // the last is clamped to 1
    ToneStop* head = nullptr;
    for (int i = 0; i < 5; ++i) {
        stops[i].Init(i, positions[i]);
        InsertToneStop(head, stops[i]);
    }
    const int32_t expected[5] = {1, 2, 3, 0, 4}; // the two stops at 0.3 in insertion order
    ToneStop* stop = head;
    for (int i = 0; i < 5; ++i, stop = stop->next) {
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(stop->colour, expected[i]);
    }
    EXPECT_EQ(stop, nullptr);
    EXPECT_FLOAT_EQ(stops[4].position, 1.0f);
}

TEST(ToneTables, TableMapsColourBytesOf32And24BitFormatsAndKeepsAlpha)
{
    ToneTable curve;
    curve.Update(10.0); // 64 -> 242, 128 -> 255, 0 -> 0
    LNullTaskContext context;
    struct Row {
        int32_t format;
        uint32_t colour;
        uint32_t expected;
    } rows[] = {
            {0, 0x80400080u, 0x80F200FFu},
            {1, 0xFF004080u, 0xFF00F2FFu},
            {5, 0x33804000u, 0x33FFF200u}, // R, G, B, A bytes
    };
    for (const Row& row : rows) {
        LImage image;
        image.Create(row.format, 3, 2);
        ASSERT_TRUE(image.IsValid());
        image.Fill(row.colour);
        ASSERT_EQ(row.format == 1 ? ApplyToneTable24(image, curve, context) : ApplyToneTable32(image, curve, context),
                  kTaskDone);
        LImage back;
        back.Create(0, 3, 2);
        ASSERT_TRUE(LImage::CopyConvert(back, image));
        uint32_t pixel;
        std::memcpy(&pixel, back.GetPixels() + back.rowStride0 + 8, 4);
        if (row.format == 1)
            pixel |= 0xFF000000u;
        EXPECT_EQ(pixel, row.expected) << row.format;
    }

    LImage empty;
    EXPECT_EQ(ApplyToneTable32(empty, curve, context), kTaskFailed);
    LImage packed, rgb;
    packed.Create(2, 2, 2);
    rgb.Create(1, 2, 2);
    EXPECT_EQ(ApplyToneTable32(packed, curve, context), kTaskFailed);
    EXPECT_EQ(ApplyToneTable24(packed, curve, context), kTaskFailed);
    EXPECT_EQ(ApplyToneTable32(rgb, curve, context), kTaskFailed);
    LImage image;
    image.Create(0, 2, 2);
    StoppedContext stopped;
    EXPECT_EQ(ApplyToneTable32(image, curve, stopped), kTaskStopped);
}

} // namespace
