#include "foundation/text/LFontDesc.h"

#include <cwchar>
#include <gtest/gtest.h>
#include <string>

TEST(FontDesc, Defaults)
{
    LFontDesc desc;
    EXPECT_EQ(desc.faceName[0], 0);
    EXPECT_EQ(desc.size, 1.0f);
    EXPECT_EQ(desc.unit, 0);
    EXPECT_EQ(desc.factor, 1.0f);
    EXPECT_EQ(desc.style, 0u);
}

TEST(FontDesc, SetCutsFaceAndResetsFactor)
{
    const std::wstring longFace(300, L'F');
    LFontDesc desc;
    desc.factor = 2.5f;
    desc.Set(longFace.c_str(), 12.0f, LFontDesc::UnitPixels, LFontDesc::StyleItalic);
    EXPECT_EQ(std::wcslen(desc.faceName), 259u);
    EXPECT_EQ(desc.faceName[259], 0);
    EXPECT_EQ(desc.size, 12.0f);
    EXPECT_EQ(desc.unit, 2);
    EXPECT_EQ(desc.style, 2u);
    EXPECT_EQ(desc.factor, 1.0f);

    desc.Set(L"Arial", 9.0f, 1, 0);
    EXPECT_STREQ(desc.faceName, L"Arial");
}

TEST(FontDesc, CopyKeepsAllFieldsAndStyleBits)
{
    LFontDesc source;
    source.Set(L"Serif", 10.0f, LFontDesc::UnitMillimetres, 0);
    source.factor = 0.5f;
    source.SetBold(true);
    source.SetUnderline(true);
    source.SetItalic(true);
    source.SetItalic(false);
    EXPECT_EQ(source.style, 5u);

    LFontDesc a, b;
    a.CopyFrom(source);
    source.Copy(b);
    for (const LFontDesc* d : {&a, &b}) {
        EXPECT_STREQ(d->faceName, L"Serif");
        EXPECT_EQ(d->size, 10.0f);
        EXPECT_EQ(d->unit, 3);
        EXPECT_EQ(d->factor, 0.5f);
        EXPECT_EQ(d->style, 5u);
    }
}
