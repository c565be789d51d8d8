#include "ui/widgets/EditLayout.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Every unit 10 pixels wide.
class FixedWidthMetrics : public EditTextMetrics {
public:
    float TextWidth(const wchar_t*, uint32_t count) const override { return 10.0f * static_cast<float>(count); }
};

EditLayout Layout()
{
    EditLayout layout;
    layout.rect = LRectF{100.0f, 20.0f, 200.0f, 40.0f}; // inner area 110 to 190: 8 characters
    layout.margin = 10.0f;
    layout.charWidth = 7.0f;
    return layout;
}

} // namespace

TEST(EditLayout, NearestIndexRoundsToTheCloserPlace)
{
    FixedWidthMetrics metrics;
    EditLayout layout = Layout();
    EditBuffer buffer;
    buffer.SetContent(L"abcdef", false);
    EXPECT_EQ(layout.NearestIndex(buffer, metrics, 0.0f), 0u);
    EXPECT_EQ(layout.NearestIndex(buffer, metrics, 124.0f), 1u);
    EXPECT_EQ(layout.NearestIndex(buffer, metrics, 126.0f), 2u);
    EXPECT_EQ(layout.NearestIndex(buffer, metrics, 500.0f), 6u);
    layout.firstVisible = 3;
    EXPECT_EQ(layout.NearestIndex(buffer, metrics, 111.0f), 3u);
    EXPECT_FLOAT_EQ(layout.XOfIndex(buffer, metrics, 1), 90.0f); // scrolled out on the left
    EditBuffer empty;
    EXPECT_EQ(layout.NearestIndex(empty, metrics, 150.0f), 0u);
}

TEST(EditLayout, TypingPastTheRightEdgeScrollsAndHomeComesBack)
{
    FixedWidthMetrics metrics;
    EditLayout layout = Layout();
    EditBuffer buffer;
    for (int i = 0; i < 20; ++i) {
        buffer.OnChar(static_cast<wchar_t>(L'a' + i));
        layout.ScrollToCaret(buffer, metrics);
        EXPECT_LE(layout.caretX, 190.0f) << i;
        EXPECT_GE(layout.caretX, 110.0f) << i;
    }
    EXPECT_GT(layout.firstVisible, 10u);

    // Moving left into the first two visible characters scrolls back at most four at a time.
    uint32_t first = layout.firstVisible;
    buffer.MoveCaret(first + 1, false);
    EXPECT_TRUE(layout.ScrollToCaret(buffer, metrics));
    EXPECT_EQ(layout.firstVisible, first - 4);
    EXPECT_FLOAT_EQ(layout.caretX, 110.0f + 50.0f);

    // Home shows the start again.
    buffer.OnKey(VK_HOME);
    layout.ScrollToCaret(buffer, metrics);
    EXPECT_EQ(layout.firstVisible, 0u);
    EXPECT_FLOAT_EQ(layout.caretX, 110.0f);
}

TEST(EditLayout, SelectionRectStaysInTheInnerArea)
{
    FixedWidthMetrics metrics;
    EditLayout layout = Layout();
    EditBuffer buffer;
    buffer.SetContent(L"abcdefghijklmnop", false);
    EXPECT_TRUE(layout.SelectionRect(buffer, metrics).IsEmpty());
    buffer.MoveCaret(2, false);
    buffer.MoveCaret(4, true);
    LRectF rect = layout.SelectionRect(buffer, metrics);
    EXPECT_FLOAT_EQ(rect.left, 130.0f);
    EXPECT_FLOAT_EQ(rect.right, 150.0f);
    EXPECT_FLOAT_EQ(rect.top, 23.0f);
    EXPECT_FLOAT_EQ(rect.bottom, 37.0f);
    buffer.SelectAll();
    layout.firstVisible = 3;
    rect = layout.SelectionRect(buffer, metrics);
    EXPECT_FLOAT_EQ(rect.left, 110.0f);
    EXPECT_FLOAT_EQ(rect.right, 190.0f);
}

TEST(EditLayout, CentredTextStartsInTheMiddle)
{
    FixedWidthMetrics metrics;
    EditLayout layout = Layout();
    layout.centred = true;
    EditBuffer buffer;
    buffer.SetContent(L"abcd", false);
    EXPECT_FLOAT_EQ(layout.LeftInset(buffer, metrics), 30.0f);
    buffer.SetContent(L"abcdefghijkl", false);
    EXPECT_FLOAT_EQ(layout.LeftInset(buffer, metrics), 10.0f);
}
