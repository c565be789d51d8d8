#include "foundation/system/LocalTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

std::tm Local(uint32_t time)
{
    time_t seconds = time;
    return *localtime(&seconds);
}

TEST(LocalTimeTest, MakeTimeYearsAndFailures)
{
    uint32_t a = 0, b = 0, c = 1;
    MakeTime(25, 3, a, 4, 5, 6, 7);
    MakeTime(2025, 3, b, 4, 5, 6, 7);
    EXPECT_EQ(a, b);
    std::tm local = Local(a);
    EXPECT_EQ(125, local.tm_year);
    EXPECT_EQ(3, local.tm_mon);
    EXPECT_EQ(3, local.tm_mday);
    EXPECT_EQ(5, local.tm_hour);
    MakeTime(125, 3, c, 4, 5, 6, 7); // years 70 to 1899 count from 1900
    EXPECT_EQ(a, c);
    uint32_t unchanged = 42;
    MakeTime(1700, 1, unchanged, 1, 0, 0, 0); // before 1970: mktime fails
    EXPECT_EQ(42u, unchanged);
}

TEST(LocalTimeTest, FormatAndParse)
{
    uint32_t time = 0;
    MakeTime(2024, 9, time, 2, 13, 4, 5);
    wchar_t timeText[260], dateText[260];
    FormatDateTime(time, timeText, dateText);
    EXPECT_STREQ(L"13:04:05", timeText);
    EXPECT_STREQ(L"2024-02-09", dateText);
    FormatTimeForFileName(time, timeText);
    EXPECT_STREQ(L"13-04-05", timeText);
    FormatDateTime(0, timeText, dateText);
    EXPECT_STREQ(L"", timeText);
    EXPECT_STREQ(L"", dateText);

    uint32_t parsed = 0;
    ParseDateTime(L"2024-02-09", parsed, L"13:04:05");
    EXPECT_EQ(time, parsed);
    uint32_t midnight = 0;
    MakeTime(2024, 1, midnight, 3, 0, 0, 0);
    ParseDateTime(L"2024-3", parsed, L"");
    EXPECT_EQ(midnight, parsed);
    ParseDateTime(L"", parsed, L"12:00:00");
    EXPECT_EQ(0u, parsed);
}

TEST(LocalTimeTest, AddMonthsCutsTheDay)
{
    struct Case {
        int year, month, day, add;
        int expectedYear, expectedMonth, expectedDay;
    } cases[] = {
            {2023, 1, 31, 1, 2023, 2, 28},  {2024, 1, 31, 1, 2024, 2, 29},   {2023, 11, 15, 3, 2024, 2, 15},
            {2024, 3, 31, -1, 2024, 2, 29}, {2024, 1, 10, -2, 2023, 11, 10}, {2024, 5, 31, 12, 2025, 5, 31},
    };
    for (const Case& c : cases) {
        uint32_t start = 0, out = 0;
        MakeTime(c.year, c.day, start, c.month, 10, 20, 30);
        AddMonths(start, out, c.add);
        std::tm local = Local(out);
        EXPECT_EQ(c.expectedYear, local.tm_year + 1900);
        EXPECT_EQ(c.expectedMonth, local.tm_mon + 1);
        EXPECT_EQ(c.expectedDay, local.tm_mday);
        EXPECT_EQ(10, local.tm_hour);
        EXPECT_EQ(30, local.tm_sec);
    }
}

TEST(LocalTimeTest, CalendarAndUnits)
{
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(29, DaysInMonth(2, 2024));
    EXPECT_EQ(28, DaysInMonth(2, 2100));
    EXPECT_EQ(30, DaysInMonth(11, 2023));
    EXPECT_EQ(0, DaysInMonth(13, 2023));
    EXPECT_EQ(0, DaysInMonth(0, 2023));
    EXPECT_EQ(96, MillimetresToPixels(96, 25.4));
    EXPECT_EQ(0, MillimetresToPixels(0, 25.4));
    EXPECT_EQ(-96, MillimetresToPixels(96, -25.4));
    EXPECT_DOUBLE_EQ(25.4 * 0.03937007874015748 * 300, MillimetresToPixelsF(300, 25.4));
    uint32_t built = 0;
    GetBuildTime(built);
    std::tm local = Local(built);
    EXPECT_GE(local.tm_year + 1900, 2024);
    EXPECT_EQ(0, local.tm_hour);
    wchar_t language[260];
    GetUserLanguageCode(language);
    EXPECT_NE(0, language[0]);
    int offset = GetUtcOffsetSeconds();
    EXPECT_EQ(0, offset % 60);
}

} // namespace
