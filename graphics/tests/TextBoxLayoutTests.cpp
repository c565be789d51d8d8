#include "testsupport/DibCanvas.h"
#include "testsupport/GdiplusSession.h"

#include "foundation/text/LFontDesc.h"
#include "graphics/LGraphics.h"
#include "graphics/TextBoxLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const bool kGdiplusTextBoxLayout = RegisterGdiplusSession();

TEST(TextBoxLayout, OverflowAtTheScaleAndHalfADot)
{
    ASSERT_TRUE(kGdiplusTextBoxLayout);
    DibCanvas canvas(50, 50);
    LGraphics graphics;
    canvas.Attach(graphics);
    LFontDesc desc;
    desc.Set(L"Arial", 20.0f, LFontDesc::UnitPixels, 0);
    graphics.SetFont(desc);

    TextLayout layout;
    const float width = layout.MeasureWidth(graphics, L"Hello");
    ASSERT_GT(width, 10.0f);
    // A box as wide as the text (rounded up) holds it; one pixel less does not.
    layout.box = {0.0f, 0.0f, std::ceil(width), 10.0f};
    EXPECT_FALSE(layout.ExceedsBoxWidth(graphics, L"Hello"));
    layout.box.right = std::ceil(width) - 1.0f;
    EXPECT_TRUE(layout.ExceedsBoxWidth(graphics, L"Hello"));
    // At scale 0.5 the box holds twice as much.
    layout.scale = 0.5f;
    layout.box.right = std::ceil(width / 2.0f);
    EXPECT_FALSE(layout.ExceedsBoxWidth(graphics, L"Hello"));

    const float one = layout.MeasureWidth(graphics, L".");
    const float two = layout.MeasureWidth(graphics, L"..");
    EXPECT_EQ(static_cast<int>(std::ceil((two - one) * 0.5f)), layout.GetHalfDotAdvance(graphics));
    EXPECT_GT(layout.GetHalfDotAdvance(graphics), 0);

    LGraphics plain; // without GDI+ nothing is measured
    EXPECT_FALSE(layout.ExceedsBoxWidth(plain, L"Hello"));
}

} // namespace
