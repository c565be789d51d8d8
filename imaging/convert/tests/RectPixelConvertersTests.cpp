#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "testsupport/PixelTestSupport.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImagePixelIterator.h"
#include "imaging/LImage.h"
#include "imaging/convert/PixelConverterTable.h"
#include "imaging/convert/RectPixelConverters.h"
#include "imaging/RowStopCheck.h"

namespace {

// Records the row after which each stop check came; stops at the given check (0: never).
class RecordingTask : public LNullTaskContext {
public:
    explicit RecordingTask(int stopAt = 0) : m_stopAt(stopAt) {}
    bool IsStopRequested() override
    {
        m_rows.push_back(m_currentRow);
        return int(m_rows.size()) == m_stopAt;
    }
    std::vector<int> m_rows;
    int m_currentRow = 0;

private:
    int m_stopAt;
};

} // namespace

TEST(RectPixelConverters, EveryPairGivesTheWholeImageValues)
{
    const int width = 11, height = 4;
    for (int s = 0; s <= 6; ++s) {
        for (int d = 0; d <= 6; ++d) {
            RectPixelConverter convert = GetRectPixelConverter(s, d);
            if (s == d) {
                EXPECT_EQ(convert, nullptr);
                continue;
            }
            ASSERT_NE(convert, nullptr);
            LImage source, whole, rect;
            source.Create(s, width, height);
            FillRandom(source, uint32_t(s * 7 + d));
            whole.Create(d, width, height);
            rect.Create(d, width, height);
            std::memset(whole.GetPixels(), 0, whole.GetByteSize32());
            ASSERT_TRUE(ConvertRgbImage(whole, source));

            ImagePixelIterator from, to;
            from.Init(source, 0);
            to.Init(rect, 0);
            LNullTaskContext task;
            ASSERT_EQ(convert(from, to, &task, width, height), kTaskDone);
            std::vector<uint8_t> expected = BytesOf(whole);
            if (d == 4) {
                // The rectangle converters write bit 15 of format 4 as 1.
                for (size_t i = 1; i < expected.size(); i += 2)
                    expected[i] |= 0x80;
            }
            for (int y = 0; y < height; ++y)
                EXPECT_EQ(std::memcmp(rect.GetPixels() + y * rect.rowStride0, &expected[y * rect.rowStride0],
                                      size_t(width) * RefPixelSize(d)),
                          0)
                        << s << " -> " << d << " row " << y;
        }
    }
}

TEST(RectPixelConverters, WritesOnlyItsRectangleInTheDestinationsOrientation)
{
    LImage source, destination;
    source.Create(0, 10, 10);
    FillRandom(source, 3);
    destination.Create(6, 8, 8);
    FillRandom(destination, 4);
    std::vector<uint8_t> expected = BytesOf(destination);
    // Source rectangle (2, 3) 4 x 5 into the destination at (1, 1), mirrored left to right.
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t* in = source.GetPixels() + (3 + y) * source.rowStride0 + (2 + x) * 4;
            uint8_t* out = expected.data() + (1 + y) * destination.rowStride0 + (1 + 3 - x) * 3;
            out[0] = in[2], out[1] = in[1], out[2] = in[0];
        }
    }
    ImagePixelIterator from, to;
    from.InitRegion(source, 2, 3, 4, 5, 0);
    to.InitRegion(destination, 1, 1, 4, 5, 7);
    EXPECT_EQ(GetRectPixelConverter(0, 6)(from, to, nullptr, 4, 5), 0);
    EXPECT_EQ(BytesOf(destination), expected);
}

TEST(RectPixelConverters, ExhaustedIteratorsFailWithoutWriting)
{
    LImage source, destination;
    source.Create(1, 3, 2);
    destination.Create(2, 3, 2);
    FillRandom(source, 5);
    FillRandom(destination, 6);
    std::vector<uint8_t> before = BytesOf(destination);
    ImagePixelIterator from, to, empty;
    from.Init(source, 0);
    to.Init(destination, 0);
    from.MoveTo(0, 2); // past the last row
    EXPECT_EQ(GetRectPixelConverter(1, 2)(from, to, nullptr, 3, 2), 2);
    EXPECT_EQ(GetRectPixelConverter(1, 2)(empty, to, nullptr, 3, 2), 2);
    EXPECT_EQ(BytesOf(destination), before);

    // More rows asked than the iterators hold: the walk stops at their end.
    from.Init(source, 0);
    EXPECT_EQ(GetRectPixelConverter(1, 2)(from, to, nullptr, 3, 3), 2);
}

TEST(RectPixelConverters, StopAtTheFirstCheckLeavesOneConvertedRow)
{
    LImage source, destination;
    source.Create(5, 6, 4);
    destination.Create(0, 6, 4);
    FillRandom(source, 7);
    std::memset(destination.GetPixels(), 0xEE, destination.GetByteSize32());
    ImagePixelIterator from, to;
    from.Init(source, 0);
    to.Init(destination, 0);
    RecordingTask task(1);
    EXPECT_EQ(GetRectPixelConverter(5, 0)(from, to, &task, 6, 4), 1);
    EXPECT_EQ(task.m_rows.size(), 1u);
    const uint8_t* in = source.GetPixels();
    const uint8_t* out = destination.GetPixels();
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(out[4 * x], in[4 * x + 2]);
        EXPECT_EQ(out[4 * x + 3], in[4 * x + 3]);
    }
    for (uint32_t i = destination.rowStride0; i < destination.GetByteSize32(); ++i)
        ASSERT_EQ(out[i], 0xEE) << i;
}

TEST(RowStopCheck, IntervalIsAboutATenthOfASecondOfRows)
{
    const uint32_t cases[][2] = {{0, 100000}, {1, 100000}, {3, 33333},  {50000, 2},
                                 {50001, 1},  {60000, 1},  {100001, 1}, {0xFFFFFFFFu, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(RowStopCheck::IntervalForRowTime(c[0]), c[1]) << c[0];
}

TEST(RowStopCheck, ChecksAfterTheFirstRowThenEveryIntervalPlusOneRows)
{
    struct Case {
        uint32_t interval;
        int rows;
        std::vector<int> checks;
    };
    const Case cases[] = {
            {1, 9, {1, 2, 4, 6, 8}},
            {3, 12, {1, 4, 8, 12}},
            {100000, 300000, {1, 100001, 200002}},
    };
    for (const Case& c : cases) {
        RecordingTask task;
        RowStopCheck check;
        check.SetInterval(c.interval);
        task.m_currentRow = 1;
        task.IsStopRequested(); // the check after the first row
        for (int row = 2; row <= c.rows; ++row) {
            task.m_currentRow = row;
            check.StopAfterRow(&task);
        }
        EXPECT_EQ(task.m_rows, c.checks) << c.interval;
    }
    RowStopCheck check;
    check.SetInterval(1);
    RecordingTask stopping(1);
    EXPECT_FALSE(check.StopAfterRow(nullptr)); // a check without a task context
    EXPECT_FALSE(check.StopAfterRow(&stopping));
    EXPECT_TRUE(check.StopAfterRow(&stopping));
    EXPECT_EQ(stopping.m_rows.size(), 1u);
}
