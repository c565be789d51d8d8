// The sample text records and the component notices.
#include "shell/startup/RuntimeCredits.h"
#include "shell/startup/SampleTextPresets.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

TEST(SampleTextPresets, RecordsHoldTheirFaceTextAndSize)
{
    const SampleTextPreset* presets = GetSampleTextPresets();
    EXPECT_STREQ(L"TW Cen MT", presets[0].face);
    EXPECT_EQ(nullptr, presets[0].text);
    struct Case {
        int index;
        const wchar_t* text;
        const wchar_t* face;
        float size;
    };
    const Case cases[] = {
            {1, L"Add Subheading", L"TW Cen MT", 54},
            {4, L"J E W E L R Y   B O U T I Q U E", L"Bell MT", 18},
            {5, L"DECADENT\nCAKES ", L"Tahoma", 46},
            {11, L"ORGANIC \nFARM FOOD", L"Meiryo UI", 35},
            {13, L"Explore our fresh, \nhome-grown produce", L"Verdana", 16},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.text, presets[c.index].text);
        EXPECT_STREQ(c.face, presets[c.index].face);
        EXPECT_EQ(c.size, presets[c.index].pointSize);
    }
    // Texts of several lines are set closer.
    for (int i = 1; i < kSampleTextPresetCount; ++i) {
        const bool lines = wcschr(presets[i].text, L'\n') != nullptr;
        EXPECT_EQ(lines ? 0.9f : 1.0f, presets[i].lineSpacing) << i;
    }
}

TEST(RuntimeCredits, SixNonEmptyNotices)
{
    const wchar_t* const* credits = GetRuntimeCredits();
    for (int i = 0; i < kRuntimeCreditCount; ++i)
        EXPECT_GT(wcslen(credits[i]), 20u) << i;
    EXPECT_NE(nullptr, wcsstr(credits[2], L"Independent JPEG Group"));
    EXPECT_NE(nullptr, wcsstr(credits[3], L"FFmpeg"));
}
