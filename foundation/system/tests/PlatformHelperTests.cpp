#include "foundation/text/DrawTextAligned.h"
#include "foundation/text/LDateText.h"
#include "foundation/system/LWindowQueries.h"

#include <cstring>
#include <ctime>
#include <vector>
#include <gtest/gtest.h>

TEST(DateText, ZeroIsEmptyElseLocalDate)
{
    wchar_t buffer[260] = L"junk";
    FormatDateText(0, buffer);
    EXPECT_STREQ(buffer, L"");

    // Midday UTC keeps the local date on the same day in every time zone but the extreme ones;
    // compare with the runtime's own local conversion.
    const int32_t time = 1700049600; // 2023-11-15 12:00:00 UTC
    __time64_t value = time;
    struct tm local {};
    ASSERT_EQ(_localtime64_s(&local, &value), 0);
    wchar_t expected[32];
    swprintf(expected, 32, L"%.4d-%.2d-%.2d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    FormatDateText(time, buffer);
    EXPECT_STREQ(buffer, expected);
    EXPECT_EQ(std::wcslen(buffer), 10u);
}

TEST(WindowQueries, ClassNameIgnoresCase)
{
    HWND window = CreateWindowExW(0, L"Static", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                                  nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowClass(window, L"STATIC"));
    EXPECT_TRUE(IsWindowClass(window, L"static"));
    EXPECT_FALSE(IsWindowClass(window, L"Button"));
    DestroyWindow(window);
    EXPECT_FALSE(IsWindowClass(nullptr, L""));
}

TEST(DrawTextAlignedTest, OddAddressMeasuresLikeAligned)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    // One spare unit in front lets the text start at an odd byte address.
    for (size_t length : {5u, 300u}) {
        std::vector<wchar_t> aligned(length + 1, L'W');
        aligned[length] = 0;
        std::vector<unsigned char> bytes((length + 2) * sizeof(wchar_t));
        auto* odd = reinterpret_cast<wchar_t*>(bytes.data() + 1);
        std::memcpy(static_cast<void*>(odd), aligned.data(), (length + 1) * sizeof(wchar_t));

        RECT expected{0, 0, 0, 0};
        const int expectedHeight = DrawTextW(dc, aligned.data(), -1, &expected, DT_CALCRECT | DT_SINGLELINE);
        RECT measured{0, 0, 0, 0};
        EXPECT_EQ(DrawTextAligned(dc, odd, -1, &measured, DT_CALCRECT | DT_SINGLELINE), expectedHeight);
        EXPECT_EQ(measured.right, expected.right) << length;
        EXPECT_GT(measured.right, 0);

        RECT counted{0, 0, 0, 0};
        RECT countedExpected{0, 0, 0, 0};
        DrawTextW(dc, aligned.data(), 3, &countedExpected, DT_CALCRECT | DT_SINGLELINE);
        DrawTextAligned(dc, odd, 3, &counted, DT_CALCRECT | DT_SINGLELINE);
        EXPECT_EQ(counted.right, countedExpected.right);
    }
    DeleteDC(dc);
}
