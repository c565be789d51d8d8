#include "testsupport/DibCanvas.h"

#include "graphics/GdipFlat.h"
#include "graphics/LFont.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "graphics/SharedGdipFonts.h"

#include <gtest/gtest.h>

namespace {

// A sans-serif face that this system has.
const wchar_t* SansFace()
{
    static const wchar_t* const faces[] = {L"Arial", L"Liberation Sans", L"DejaVu Sans", L"Tahoma"};
    for (const wchar_t* face : faces) {
        GpFontFamily* family = nullptr;
        if (GdipCreateFontFamilyFromName(face, nullptr, &family) == Ok) {
            GdipDeleteFontFamily(family);
            return face;
        }
    }
    return L"Arial";
}

LFontDesc Sans(float size, int32_t unit)
{
    LFontDesc desc;
    desc.Set(SansFace(), size, unit, 0);
    return desc;
}

bool AnyPixelNot(const DibCanvas& canvas, uint32_t colour)
{
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (canvas.Pixel(x, y) != colour)
                return true;
    return false;
}

} // namespace

TEST(GraphicsText, FontUnits)
{
    DibCanvas canvas(10, 10);
    LGraphics context;
    canvas.Attach(context);
    struct Case {
        int32_t unit;
        float size;
        Unit gdipUnit;
        float gdipSize;
    };
    const Case cases[] = {{1, 12, UnitPoint, 12}, {2, 20, UnitPixel, 20}, {3, 5, UnitMillimeter, 5},
                          {4, 7, UnitWorld, 7},   {0, 30, UnitPoint, 8},  {9, 30, UnitPoint, 8}};
    for (const Case& c : cases) {
        context.SetFont(Sans(c.size, c.unit));
        ASSERT_NE(context.font, nullptr);
        Unit unit = UnitPixel;
        REAL size = 0;
        GdipGetFontUnit(context.font, &unit);
        GdipGetFontSize(context.font, &size);
        EXPECT_EQ(unit, c.gdipUnit) << c.unit;
        EXPECT_FLOAT_EQ(size, c.gdipSize) << c.unit;
    }
    context.ReleaseGdip();
}

TEST(GraphicsText, MeasuringPlainAndTypographic)
{
    DibCanvas canvas(10, 10);
    LGraphics context;
    canvas.Attach(context);
    context.SetFont(Sans(20, LFontDesc::UnitPixels));
    const int plain = context.MeasureTextWidth(L"ab");
    EXPECT_GT(plain, 0);
    EXPECT_GT(context.MeasureTextWidth(L"abab"), plain);
    // Trailing spaces count only in the typographic measure.
    float typographic = 0;
    float typographicSpaces = 0;
    const LRectF huge{0, 0, 10000, 10000};
    context.MeasureStringTypographic(huge, LTextFormat::Zeroed(), &typographic, nullptr, L"ab");
    context.MeasureStringTypographic(huge, LTextFormat::Zeroed(), &typographicSpaces, nullptr, L"ab    ");
    EXPECT_GT(typographicSpaces, typographic + 5);

    // Wrapping at a narrow width makes more lines.
    const int oneLine = context.MeasureTextHeight(L"word word word", 10000);
    EXPECT_GT(context.MeasureTextHeight(L"word word word", 60), oneLine);

    // A prefix of two characters where the first is a surrogate pair measures three units.
    float pairWidth = 0;
    float abWidth = 0;
    context.MeasureStringPrefix(huge, LTextFormat::Zeroed(), &pairWidth, nullptr, L"abcdef", 2);
    context.MeasureStringTypographic(huge, LTextFormat::Zeroed(), &abWidth, nullptr, L"ab");
    EXPECT_FLOAT_EQ(pairWidth, abWidth);
    EXPECT_EQ(UnitsOfCharacters(L"\xD83D\xDE00xy", 2), 3);
    EXPECT_EQ(UnitsOfCharacters(L"ab", 5), 2);
    context.ReleaseGdip();
}

TEST(GraphicsText, DrawingLeavesInk)
{
    DibCanvas canvas(80, 30);
    LGraphics context;
    canvas.Attach(context);
    context.SetFont(Sans(20, LFontDesc::UnitPixels));
    context.textColour = LColor{0, 255};
    context.DrawText(L"Hi", 2, 2);
    EXPECT_TRUE(AnyPixelNot(canvas, 0xFFFFFF));

    canvas.Fill(0xFFFFFF);
    LSolidBrush red;
    red.FromRgb(0x0000FF);
    context.DrawStringAsPath(L"Hi", LPointF{2, 2}, LTextFormat::Zeroed(), nullptr, &red, 1.0f);
    EXPECT_TRUE(AnyPixelNot(canvas, 0xFFFFFF));

    canvas.Fill(0xFFFFFF);
    context.DrawStringInFillColour(L"Hi", LRectF{0, 0, 80, 30}, LTextFormat());
    EXPECT_TRUE(AnyPixelNot(canvas, 0xFFFFFF));
    context.ReleaseGdip();
}

TEST(TextMeasurer, RangesOfUnits)
{
    LTextMeasurer measurer(Sans(16, LFontDesc::UnitPixels));
    float width = -1;
    float height = -1;
    measurer.MeasureRange(&width, &height, L"abc", 0);
    EXPECT_EQ(width, 0.0f);
    EXPECT_GT(height, 0.0f);
    const float one = measurer.GetTextWidth(L"abc", 1);
    const float three = measurer.GetTextWidth(L"abc", 3);
    EXPECT_GT(one, 0.0f);
    EXPECT_GT(three, one);
}

TEST(GraphicsText, FontFromAGdiFontAndTextOutlines)
{
    DibCanvas canvas(10, 10);
    LGraphics context;
    canvas.Attach(context);
    GpFont* before = context.font;
    context.SetFontFromHandle(static_cast<HFONT>(nullptr)); // nothing changes
    EXPECT_EQ(context.font, before);
    LFont gdiFont;
    gdiFont.Create(-30, false, false, false, SansFace());
    context.SetFontFromHandle(gdiFont);
    ASSERT_NE(context.font, nullptr);
    EXPECT_NE(context.font, before);
    const int tall = context.MeasureTextHeight(L"Ag", 1000);
    EXPECT_GE(tall, 30);
    context.ReleaseGdip();

    // A text outline has points and sits to the right of and below its origin.
    LGdipPath path;
    path.AddString(L"H", Sans(40, LFontDesc::UnitPixels), LPointF{100, 50}, LTextFormat::Zeroed());
    ASSERT_GT(path.PointCount(), 4);
    LRectF bounds;
    path.GetBoundsRect(bounds);
    EXPECT_GE(bounds.left, 100.0f);
    EXPECT_GE(bounds.top, 50.0f);
    EXPECT_LT(bounds.bottom, 100.0f);
    LGdipPath one;
    one.AddChar(L"HH", Sans(40, LFontDesc::UnitPixels), LPointF{0, 0}, LTextFormat::Zeroed());
    EXPECT_EQ(one.PointCount(), path.PointCount());
}

// Contexts that ask for the same font get fonts of their own, cloned from one made once; after the
// shared fonts are released a font is made again.
TEST(GraphicsText, SameFontDescriptionsShareOneMadeFont)
{
    DibCanvas canvas(10, 10);
    LGraphics first, second;
    canvas.Attach(first);
    canvas.Attach(second);
    first.SetFont(Sans(17, LFontDesc::UnitPixels));
    second.SetFont(Sans(17, LFontDesc::UnitPixels));
    ASSERT_NE(first.font, nullptr);
    ASSERT_NE(second.font, nullptr);
    EXPECT_NE(first.font, second.font); // each context deletes its own
    REAL size = 0;
    GdipGetFontSize(second.font, &size);
    EXPECT_FLOAT_EQ(size, 17.0f);
    second.ReleaseGdip();
    EXPECT_GT(first.MeasureTextHeight(L"Ag", 1000), 10); // the first one's clone is still whole
    ReleaseSharedGdipFonts();
    first.SetFont(Sans(17, LFontDesc::UnitPixels));
    ASSERT_NE(first.font, nullptr);
    first.ReleaseGdip();
}

// Without a font set, text uses the DC's font as it was when the graphics were made, even when another
// font is selected into the DC before the first text.
TEST(GraphicsText, TheDefaultFontIsTheDcFontAtSetup)
{
    DibCanvas canvas(10, 10);
    LFont large;
    large.Create(-40, false, false, false, SansFace());
    large.SelectIntoDc(canvas.dc);
    LGraphics context;
    canvas.Attach(context);
    EXPECT_EQ(context.font, nullptr);
    LFont small;
    small.Create(-8, false, false, false, SansFace());
    small.SelectIntoDc(canvas.dc);
    ASSERT_NE(context.TextFont(), nullptr);
    REAL size = 0;
    GdipGetFontSize(context.font, &size);
    EXPECT_GT(size, 20.0f); // 40 pixels, not the 8 selected after
    context.ReleaseGdip();
    small.SelectIntoDc(nullptr);
    large.SelectIntoDc(nullptr);
}
