// The code-built preset lists: their items, names and thumbnails, the button text's fitting, the text
// presets' placement, the banner layouts' scale and sample text, the shapes' thumbnails, and a render
// failure ending a list.
#include "newproject/presets/CodeBuiltPresets.h"
#include "newproject/presets/PresetText.h"

#include "document/bases/Element.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/drawing/DrawTarget.h"
#include "imaging/LImage.h"
#include "targets/raster/RasterTarget.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/PixelTestSupport.h"
#include "text/elements/RichTextElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

namespace {

const bool kPresetGdiplus = RegisterGdiplusSession();

// Thumbnail sizes near those of a main window with an 8-point dialog font.
constexpr int32_t kButtonW = 112, kButtonH = 45;
constexpr int32_t kTextW = 224, kTextH = 117;
constexpr int32_t kShapeSide = 77;
constexpr int32_t kBannerW = 210, kBannerH = 78;

// Raster targets made through the program's maker; with a limit, only that many are made.
class PresetTargets : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kPresetGdiplus);
        InstallRasterTargets();
        m_previous = GetRasterTargetMaker();
        s_real = m_previous;
        s_left = -1;
    }
    void TearDown() override
    {
        InstallRasterTargetMaker(m_previous);
        for (ElementPreset*& list : lists)
            FreePresetList(list);
    }
    // Lets only n more targets be made.
    void LimitTargets(int n)
    {
        s_left = n;
        RasterTargetMaker limited = s_real;
        limited.create = [](int32_t w, int32_t h) -> DrawTarget* {
            if (s_left == 0)
                return nullptr;
            if (s_left > 0)
                --s_left;
            return s_real.create(w, h);
        };
        InstallRasterTargetMaker(limited);
    }
    ElementPreset*& NewList()
    {
        lists.push_back(nullptr);
        return lists.back();
    }

    std::vector<ElementPreset*> lists{};

private:
    RasterTargetMaker m_previous;
    static RasterTargetMaker s_real;
    static int s_left;
};
RasterTargetMaker PresetTargets::s_real;
int PresetTargets::s_left = -1;

std::vector<const Element*> ElementsOf(const ElementPreset& item)
{
    std::vector<const Element*> out;
    for (const Element* e = item.first; e; e = e->next)
        out.push_back(e);
    return out;
}

const RichTextElement* TextAt(const ElementPreset& item, size_t index)
{
    const std::vector<const Element*> elements = ElementsOf(item);
    return index < elements.size() ? dynamic_cast<const RichTextElement*>(elements[index]) : nullptr;
}

// The box of the pixels that differ from white.
struct PixelBox {
    int left = -1, top = -1, right = -1, bottom = -1;
};
PixelBox MarkedBox(LImage& image)
{
    PixelBox box;
    for (int y = 0; y < image.format.height; ++y)
        for (int x = 0; x < image.format.width; ++x) {
            const uint32_t p = Pixel32At(image, x, y);
            const bool marked = (p & 0xFF) < 250 || ((p >> 8) & 0xFF) < 250 || ((p >> 16) & 0xFF) < 250;
            if (!marked)
                continue;
            if (box.left < 0 || x < box.left)
                box.left = x;
            if (x > box.right)
                box.right = x;
            if (box.top < 0)
                box.top = y;
            box.bottom = y;
        }
    return box;
}

} // namespace

TEST_F(PresetTargets, EveryListHoldsItsItemsNamedWithThumbnailsOfItsSize)
{
    struct Case {
        const char* list;
        int (*build)(ElementPreset*&, int32_t, int32_t);
        int32_t width, height;
        int count;
        const wchar_t* name;
    };
    const Case cases[] = {
            {"buttons", BuildButtonPresets, kButtonW, kButtonH, 27, L"Button"},
            {"texts", BuildTextPresets, kTextW, kTextH, 8, L"Preset Text"},
            {"filled shapes", [](ElementPreset*& l, int32_t w, int32_t h) { return BuildShapePresets(l, w, h, false); },
             kShapeSide, kShapeSide, 20, L"Shape Button"},
            {"outline shapes", [](ElementPreset*& l, int32_t w, int32_t h) { return BuildShapePresets(l, w, h, true); },
             kShapeSide, kShapeSide, 20, L"Shape Button"},
            {"banners", BuildBannerPresets, kBannerW, kBannerH, 25, L"Shape Button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        ElementPreset*& list = NewList();
        EXPECT_EQ(c.build(list, c.width, c.height), c.count);
        ASSERT_EQ(CountPresets(list), static_cast<uint32_t>(c.count));
        for (const ElementPreset* item = list; item; item = item->next) {
            EXPECT_STREQ(item->name, c.name);
            ASSERT_NE(item->picture, nullptr);
            const LImage* picture = item->picture->GetImage();
            ASSERT_TRUE(picture && picture->IsValid());
            EXPECT_EQ(picture->format.width, c.width);
            EXPECT_EQ(picture->format.height, c.height);
        }
    }
}

TEST_F(PresetTargets, ARenderFailureEndsTheListAtThatItemAndKeepsTheOnesBefore)
{
    LimitTargets(5);
    ElementPreset*& buttons = NewList();
    EXPECT_EQ(BuildButtonPresets(buttons, kButtonW, kButtonH), 5);
    EXPECT_EQ(CountPresets(buttons), 5u);
    LimitTargets(0);
    ElementPreset*& shapes = NewList();
    EXPECT_EQ(BuildShapePresets(shapes, kShapeSide, kShapeSide, false), 0);
    EXPECT_EQ(shapes, nullptr);
}

TEST_F(PresetTargets, AButtonFaceNotInstalledGivesArialFittedAndCentred)
{
    if (std::wcscmp(InstalledFontOrArial(L"Swis721 BT"), L"Arial") != 0)
        GTEST_SKIP() << "the machine has the button's own face";
    EXPECT_STREQ(InstalledFontOrArial(L"arial"), L"arial"); // installed faces compare without case
    ElementPreset*& list = NewList();
    ASSERT_EQ(BuildButtonPresets(list, kButtonW, kButtonH), 27);
    PresetTextMeasure measure;
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        const RichTextElement* text = TextAt(*PresetAt(list, index), 1);
        ASSERT_NE(text, nullptr);
        const RichTextProperties record = text->GetProperties();
        ASSERT_NE(record.runs, nullptr);
        EXPECT_STREQ(record.runs->faceName, L"Arial");
        float w = 0, h = 0;
        measure.Measure(L"MAKE IT", L"Arial", record.runs->fontSize, record.runs->bold ? 1u : 0u, w, h);
        const float boxW = kButtonW - 10.0f, boxH = kButtonH - 10.0f;
        EXPECT_LT(w, 0.9f * boxW);
        EXPECT_LT(h, 0.9f * boxH);
        EXPECT_FALSE(w <= 0.5f * boxW && h <= 0.5f * boxH);
        // The text's box is its measure grown by a pixel, centred on the thumbnail.
        EXPECT_NEAR((record.box.left + record.box.right) / 2, kButtonW / 2.0f, 0.01f);
        EXPECT_NEAR((record.box.top + record.box.bottom) / 2, kButtonH / 2.0f, 0.01f);
        EXPECT_NEAR(record.box.Width(), w + 2.0f, 0.01f);
    }
}

TEST(ButtonTextFit, ATextThatCannotFitEndsAtSizeOne)
{
    ASSERT_TRUE(kPresetGdiplus);
    PresetTextMeasure measure;
    float w = 0, h = 0;
    EXPECT_EQ(FitButtonTextSize(measure, L"SUBSCRIBE", L"Arial", 20, 0, 2.0f, 2.0f, w, h), 1.0f);
    // A roomy box doubles the size until the text is more than half of it.
    const float size = FitButtonTextSize(measure, L"Like", L"Arial", 4, 0, 300.0f, 60.0f, w, h);
    EXPECT_GT(size, 4.0f);
    EXPECT_TRUE(w < 270.0f && h < 54.0f);
    EXPECT_FALSE(w <= 150.0f && h <= 30.0f);
}

TEST_F(PresetTargets, TextPresetsAreScaledByTheirFactorAndPlacedInLettersOfTheirFont)
{
    ElementPreset*& list = NewList();
    ASSERT_EQ(BuildTextPresets(list, kTextW, kTextH), 8);

    // "Add body text": 0.55 of the fitted scale, the offsets of the fit with that factor.
    const ElementPreset* body = PresetAt(list, 2);
    const RichTextElement* text = TextAt(*body, 0);
    ASSERT_NE(text, nullptr);
    const LRectF box = text->GetProperties().box;
    const float m = kTextH / 9.0f;
    const float s = std::fmin(kTextW / (box.Width() + 2 * m), kTextH / (box.Height() + 2 * m));
    EXPECT_NEAR(body->scale, 0.55f * s, 1e-4f);
    EXPECT_NEAR(body->offsetX, m * s + 0.45f * s * box.Width() / 2, 1e-3f);
    EXPECT_NEAR(body->offsetY, kTextH / 2.0f - s * (m + box.Height()) / 2 + 0.45f * s * box.Height() / 2, 1e-3f);
    EXPECT_EQ(body->background, (LColor{0xFFFFFF, 255}));

    // Preset 4's second element stands 2.75 heights of "A" of its font below the top.
    const RichTextElement* second = TextAt(*PresetAt(list, 3), 1);
    ASSERT_NE(second, nullptr);
    const RichTextProperties record = second->GetProperties();
    PresetTextMeasure measure;
    float aw = 0, ah = 0;
    measure.Measure(L"A", record.runs->faceName, record.runs->fontSize, 0, aw, ah);
    EXPECT_NEAR(record.box.top, 2.75f * ah, 0.01f);
    EXPECT_STREQ(record.runs->text.Text(), L"J E W E L R Y   B O U T I Q U E");

    // Two-line texts become a run a line, stacked.
    const RichTextProperties cakes = TextAt(*PresetAt(list, 4), 0)->GetProperties();
    ASSERT_NE(cakes.runs, nullptr);
    ASSERT_NE(cakes.runs->next, nullptr);
    EXPECT_STREQ(cakes.runs->text.Text(), L"DECADENT");
    EXPECT_STREQ(cakes.runs->next->text.Text(), L"CAKES ");
    EXPECT_NEAR(cakes.runs->next->layoutRect.top, cakes.runs->layoutRect.bottom, 0.01f);
}

TEST_F(PresetTargets, BannerLayoutsScaleFromTheLargestSizeAndWrapTheirSampleText)
{
    EXPECT_NEAR(BannerItemScale(336, 280), 1.0f / std::fmin(2560.0f / 336, 1440.0f / 280) + 0.5f, 1e-6f);
    EXPECT_NEAR(BannerItemScale(336, 280), 0.6944f, 1e-4f);
    EXPECT_NEAR(BannerItemScale(2560, 1440), 1.0f, 1e-6f);

    ElementPreset*& list = NewList();
    ASSERT_EQ(BuildBannerPresets(list, kBannerW, kBannerH), 25);
    const ElementPreset* large = PresetAt(list, 0);
    EXPECT_NEAR(large->scale, 0.6944f, 1e-4f);
    EXPECT_EQ(large->background, (LColor{0xFFFFFF, 10}));
    // Wrap set and the line too wide: a word a line, each centred in the box (anchor 4).
    const RichTextProperties sample = TextAt(*large, 1)->GetProperties();
    ASSERT_NE(sample.runs, nullptr);
    ASSERT_NE(sample.runs->next, nullptr);
    EXPECT_STREQ(sample.runs->text.Text(), L"LOREM");
    EXPECT_STREQ(sample.runs->next->text.Text(), L"IPSUM");
    for (const TextRun* run = sample.runs; run; run = run->next) {
        EXPECT_NEAR((run->layoutRect.left + run->layoutRect.right) / 2, (sample.box.left + sample.box.right) / 2,
                    0.01f);
        EXPECT_LE(run->layoutRect.Width(), sample.box.Width() + 0.01f);
    }
    EXPECT_NEAR(sample.runs->layoutRect.top, sample.box.top, 0.01f);
    // "Leaderboard" does not wrap: one line, at the left (anchor 0) and centred on the height.
    const RichTextProperties board = TextAt(*PresetAt(list, 3), 1)->GetProperties();
    ASSERT_NE(board.runs, nullptr);
    EXPECT_EQ(board.runs->next, nullptr);
    EXPECT_STREQ(board.runs->text.Text(), L"LOREM IPSUM");
    EXPECT_NEAR(board.runs->layoutRect.left, board.box.left, 0.01f);
    EXPECT_NEAR((board.runs->layoutRect.top + board.runs->layoutRect.bottom) / 2,
                (board.box.top + board.box.bottom) / 2, 0.01f);
}

TEST_F(PresetTargets, ShapeThumbnailsAreCentredAndOutlinesWhiteOnTransparent)
{
    ElementPreset*& filled = NewList();
    ASSERT_EQ(BuildShapePresets(filled, kShapeSide, kShapeSide, false), 20);
    // The shapes symmetric in their box: octagon, square, circle and diamond.
    for (int index : {0, 3, 8, 19}) {
        SCOPED_TRACE(index);
        const PixelBox box = MarkedBox(*PresetAt(filled, index)->picture->GetImage());
        ASSERT_GE(box.left, 0);
        EXPECT_LE(std::abs((box.left + box.right) - (kShapeSide - 1)), 4);
        EXPECT_LE(std::abs((box.top + box.bottom) - (kShapeSide - 1)), 4);
    }

    ElementPreset*& outlines = NewList();
    ASSERT_EQ(BuildShapePresets(outlines, kShapeSide, kShapeSide, true), 20);
    for (const ElementPreset* item = outlines; item; item = item->next) {
        LImage& picture = *item->picture->GetImage();
        int drawn = 0;
        for (int y = 0; y < picture.format.height; ++y)
            for (int x = 0; x < picture.format.width; ++x) {
                const uint32_t p = Pixel32At(picture, x, y);
                if ((p >> 24) == 0)
                    continue;
                ++drawn;
                // A white stroke has equal channels whatever its coverage.
                EXPECT_TRUE((p & 0xFF) == ((p >> 8) & 0xFF) && (p & 0xFF) == ((p >> 16) & 0xFF)) << x << "," << y;
            }
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(Pixel32At(picture, 0, 0) >> 24, 0u); // the background is transparent
    }
}

// The outline's strokes, 4 units wide, come out under two pixels wide: at every thumbnail size each side
// of the square keeps a line of its own.
TEST_F(PresetTargets, OutlineThumbnailsKeepEverySideOfTheSquareAtEverySize)
{
    for (int32_t side = 60; side <= 80; ++side) {
        SCOPED_TRACE(side);
        ElementPreset*& outlines = NewList();
        ASSERT_EQ(BuildShapePresets(outlines, side, side, true), 20);
        LImage& square = *PresetAt(outlines, 3)->picture->GetImage();
        // Drawn pixels of each row and column.
        std::vector<int> rows(side), columns(side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (Pixel32At(square, x, y) >> 24) {
                    ++rows[y];
                    ++columns[x];
                }
        // Top and bottom sides are rows drawn across most of the width, in the upper and lower half;
        // left and right sides likewise columns.
        auto sideIn = [&](const std::vector<int>& counts, int from, int to) {
            for (int i = from; i < to; ++i)
                if (counts[i] > side / 2)
                    return true;
            return false;
        };
        EXPECT_TRUE(sideIn(rows, 0, side / 2)) << "top";
        EXPECT_TRUE(sideIn(rows, side / 2, side)) << "bottom";
        EXPECT_TRUE(sideIn(columns, 0, side / 2)) << "left";
        EXPECT_TRUE(sideIn(columns, side / 2, side)) << "right";
    }
}
