#include "ui/bars/ShareButtonStrip.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

// Without an owner control a line is 13 pixels and a character 6: line 16, pad 3.
TEST(ShareButtonStrip, ThreeButtonsMakeFiftySevenPixelsAndHitFromTheRight)
{
    ShareButtonStrip strip;
    ASSERT_EQ(16, strip.ButtonLine());
    ASSERT_EQ(3, strip.ButtonPad());
    strip.AddButton(501, L"Facebook", 0, 0);
    strip.AddButton(502, L"Twitter", 0, 0);
    strip.AddButton(503, L"Mail", 0, 0);
    EXPECT_EQ(57, strip.TotalWidth());
    EXPECT_EQ(3, strip.ButtonCount());

    // Appended at the tail, each with the negative width so far and the flags 0, 0, 0, 1.
    const ShareButton* button = strip.FirstButton();
    const int offsets[] = {-19, -38, -57};
    for (int i = 0; i < 3; ++i, button = button->next) {
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(501 + i, button->command);
        EXPECT_EQ(offsets[i], button->offset);
        EXPECT_EQ(1, button->flags[3]);
        EXPECT_EQ(0, button->flags[0]);
    }
    EXPECT_EQ(nullptr, button);
    EXPECT_STREQ(L"Facebook", strip.FirstButton()->text);

    const int right = 400, top = 10;
    strip.SetPosition(right, top);
    struct Case {
        int x, y, index;
    } cases[] = {
            {right - 1, top, 0},      {right - 20, top, 1},      {right, top, -1},
            {right - 56, top, 2},     {right - 57, top, -1},     {right - 1, top - 1, -1},
            {right - 1, top + 15, 0}, {right - 1, top + 16, -1}, {right - 19, top + 5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.index, strip.HitTest(c.x, c.y)) << c.x - right << "," << c.y - top;
}

TEST(ShareButtonStrip, EmptyStripHitsNothingAndLongTextsAreCut)
{
    ShareButtonStrip strip;
    strip.SetPosition(100, 0);
    EXPECT_EQ(-1, strip.HitTest(99, 0));
    std::wstring longText(400, L'x');
    strip.AddButton(1, longText.c_str(), 0, 0);
    EXPECT_EQ(259u, wcslen(strip.FirstButton()->text));
}

} // namespace
