#include "ui/widgets/LButtonWidget.h"
#include "ui/widgets/LLabelWidget.h"
#include "ui/widgets/LLinkWidget.h"
#include "ui/widgets/tests/WidgetTestSupport.h"

#include "testsupport/DibCanvas.h"
#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <string>

using widgettest::RecordingContainer;

namespace {

const bool kGdiplusTextWidget = RegisterGdiplusSession();

struct TextWidgetFixture : testing::Test {
    RecordingContainer top{nullptr, 0, LRectF{0, 0, 400, 300}};

    ~TextWidgetFixture() override { top.DeleteAllChildren(); }

    LSearchItemWidget* Item(const wchar_t* text, LRectF rect)
    {
        LSearchItemWidget* item = CreateSearchItemWidget(&top, 7, text);
        WriteRect(item, rect);
        top.invalidated.clear();
        return item;
    }
    void Click(int x, int y)
    {
        top.HandleEvent(MakePointEvent(kEvPointerMove, x, y));
        top.HandleEvent(MakePointEvent(kEvLeftDown, x, y));
        top.HandleEvent(MakePointEvent(kEvLeftUp, x, y));
    }
};

LFontDesc Font(float size, int32_t unit)
{
    LFontDesc font;
    font.Set(L"Arial", size, unit, 0);
    return font;
}

} // namespace

TEST_F(TextWidgetFixture, TextIsCutAndRepaintsOnlyWhenItChanges)
{
    LSearchItemWidget* item = Item(L"first", LRectF{10, 10, 110, 40});
    SendRequest(item, kReqSetText, reinterpret_cast<uintptr_t>(L"first"));
    EXPECT_TRUE(top.invalidated.empty());
    SendRequest(item, kReqSetText, reinterpret_cast<uintptr_t>(L"second"));
    EXPECT_EQ(top.invalidated.size(), 1u);

    const std::wstring longText(300, L'x');
    SendRequest(item, kReqSetText, reinterpret_cast<uintptr_t>(longText.c_str()));
    wchar_t read[260];
    SendRequest(item, kReqAccessibleText, reinterpret_cast<uintptr_t>(read));
    EXPECT_EQ(std::wstring(read).size(), 259u);
    // The text widgets draw in "Segoe UI" at one character height.
    EXPECT_STREQ(item->TextState().font.faceName, L"Segoe UI");
    EXPECT_FLOAT_EQ(item->TextState().font.size, 13.0f);
    EXPECT_EQ(item->TextState().font.unit, LFontDesc::UnitPixels);
}

TEST_F(TextWidgetFixture, OnlyFontsInPixelsAreTaken)
{
    LSearchItemWidget* item = Item(L"item", LRectF{10, 10, 110, 40});
    LFontDesc points = Font(9.0f, LFontDesc::UnitPoints);
    EXPECT_EQ(SendRequest(item, kReqSetFont, &points, sizeof(points)), kWidgetHandled);
    EXPECT_STREQ(item->TextState().font.faceName, L"Segoe UI");
    LFontDesc pixels = Font(20.0f, LFontDesc::UnitPixels);
    SendRequest(item, kReqSetFont, &pixels, sizeof(pixels));
    EXPECT_STREQ(item->TextState().font.faceName, L"Arial");

    LFontDesc read;
    EXPECT_EQ(SendRequest(item, kReqFont, &read, sizeof(read)), kWidgetHandled);
    EXPECT_FLOAT_EQ(read.size, 20.0f);
    WidgetRequest wrongSize;
    wrongSize.code = kReqFont;
    wrongSize.data = reinterpret_cast<uintptr_t>(&read);
    wrongSize.size = 8;
    item->HandleRequest(wrongSize);
    EXPECT_NE(item->HandleRequest(wrongSize), kWidgetHandled);
    WidgetRequest none;
    none.code = kReqSetFont;
    EXPECT_EQ(item->HandleRequest(none), kWidgetMissingTarget);
}

TEST_F(TextWidgetFixture, DisabledItemTakesNoFocusAndPaintsDimmed)
{
    LSearchItemWidget* item = Item(L"item", LRectF{10, 10, 110, 40});
    EXPECT_TRUE(ReadBool(item, kReqCanFocus));
    EXPECT_TRUE(ReadBool(item, kReqHandlesEnter));
    EXPECT_TRUE(ReadBool(item, kReqArrowStop));
    SendRequest(item, kReqSetEnabled, false);
    EXPECT_EQ(top.invalidated.size(), 1u);
    EXPECT_FALSE(ReadBool(item, kReqCanFocus));
    SendRequest(item, kReqSetEnabled, true);
    SendRequest(item, kReqSetVisible, false);
    EXPECT_FALSE(ReadBool(item, kReqCanFocus));
    SendRequest(item, kReqSetVisible, true);

    DibCanvas canvas(200, 100);
    LGraphics graphics;
    canvas.Attach(graphics);
    item->Draw(graphics);
    EXPECT_EQ(canvas.Pixel(15, 15), 0x646464u);
    EXPECT_EQ(canvas.Pixel(10, 10), 0x202020u); // the frame
    SendRequest(item, kReqSetEnabled, false);
    item->Draw(graphics);
    EXPECT_EQ(canvas.Pixel(15, 15), 0x404040u);
    EXPECT_EQ(canvas.Pixel(10, 10), 0x303030u);
    SendRequest(item, kReqSetEnabled, true);
    SendRequest(item, kReqSetSelected, true);
    EXPECT_TRUE(ReadBool(item, kReqSelected));
    item->Draw(graphics);
    EXPECT_EQ(canvas.Pixel(15, 15), 0x404040u);
}

TEST_F(TextWidgetFixture, ClickNotifiesUnlessDraggedFarAway)
{
    LSearchItemWidget* item = Item(L"item", LRectF{10, 10, 110, 40});
    Click(50, 20);
    ASSERT_EQ(top.notifications.size(), 1u);
    EXPECT_EQ(top.notifications[0], std::make_pair(7, 0));
    EXPECT_EQ(top.FocusHandle(), item->Handle());
    EXPECT_FALSE(top.IsCaptureActive());

    // Within one character width of the edge the press holds.
    top.HandleEvent(MakePointEvent(kEvLeftDown, 50, 20));
    top.HandleEvent(MakePointEvent(kEvPointerMove, 114, 20));
    top.HandleEvent(MakePointEvent(kEvLeftUp, 114, 20));
    EXPECT_EQ(top.notifications.size(), 2u);

    // Dragged well outside, the release there is no click.
    top.HandleEvent(MakePointEvent(kEvLeftDown, 50, 20));
    EXPECT_TRUE(item->IsPressed());
    top.HandleEvent(MakePointEvent(kEvPointerMove, 200, 150));
    EXPECT_FALSE(item->IsPressed());
    top.HandleEvent(MakePointEvent(kEvLeftUp, 200, 150));
    EXPECT_EQ(top.notifications.size(), 2u);
    EXPECT_FALSE(top.IsCaptureActive());

    // Enter on the focused item is a click too.
    EXPECT_EQ(top.HandleEvent(WidgetEvent{{kEvKeyPress, VK_RETURN, 0, 2}}), kWidgetHandled);
    EXPECT_EQ(top.notifications.size(), 3u);
}

TEST_F(TextWidgetFixture, TooltipTextOfClickableWidgets)
{
    LSearchItemWidget* item = Item(L"item", LRectF{10, 10, 110, 40});
    EXPECT_FALSE(ReadBool(item, kReqHasTooltip));
    SendRequest(item, kReqSetTooltip, reinterpret_cast<uintptr_t>(L"Opens the help page"));
    EXPECT_TRUE(ReadBool(item, kReqHasTooltip));
    wchar_t text[260];
    SendRequest(item, kReqTooltipText, reinterpret_cast<uintptr_t>(text));
    EXPECT_STREQ(text, L"Opens the help page");
}

TEST_F(TextWidgetFixture, LabelMeasuresItsWrappedHeight)
{
    LLabelWidget* label = CreateLabelWidget(&top, 3);
    WriteRect(label, LRectF{0, 0, 300, 40});
    SendRequest(label, kReqSetText,
                reinterpret_cast<uintptr_t>(L"A label long enough to need several lines when it is narrow"));
    const float wide = label->MeasureHeight(2000.0f);
    const float narrow = label->MeasureHeight(60.0f);
    EXPECT_GT(wide, 0.0f);
    EXPECT_GT(narrow, wide * 2.0f);
    EXPECT_FALSE(ReadBool(label, kReqArrowStop));
    EXPECT_FALSE(ReadBool(label, kReqCanFocus));
    int32_t width = 0;
    SendRequest(label, kReqPreferredWidth, reinterpret_cast<uintptr_t>(&width));
    EXPECT_GT(width, 100);
    // Setting the rectangle repaints the old and the new place.
    top.invalidated.clear();
    WriteRect(label, LRectF{0, 50, 300, 90});
    EXPECT_GE(top.invalidated.size(), 2u);
}

TEST_F(TextWidgetFixture, ButtonIsHotOverItsCaptionOnly)
{
    LButtonWidget* button = CreateButtonWidget(&top);
    EXPECT_EQ(button->Id(), 2005);
    WriteRect(button, LRectF{0, 100, 300, 140});
    SendRequest(button, kReqSetText, reinterpret_cast<uintptr_t>(L"+Search More on Help Pages"));
    wchar_t read[260];
    SendRequest(button, kReqAccessibleText, reinterpret_cast<uintptr_t>(read));
    EXPECT_STREQ(read, L"+Search More on Help Pages");

    DibCanvas canvas(300, 200);
    LGraphics graphics;
    canvas.Attach(graphics);
    button->Draw(graphics);
    const LRectF hot = button->HotRect();
    ASSERT_GT(hot.Width(), 10.0f);
    EXPECT_FLOAT_EQ(hot.left, 0.0f);
    EXPECT_LT(hot.right, 300.0f);
    EXPECT_NEAR((hot.top + hot.bottom) / 2.0f, 120.0f, 1.0f);

    top.HandleEvent(MakePointEvent(kEvPointerMove, 5, 120));
    EXPECT_TRUE(button->IsHot());
    top.HandleEvent(MakePointEvent(kEvPointerMove, 295, 120));
    EXPECT_FALSE(button->IsHot());
    top.HandleEvent(MakePointEvent(kEvPointerMove, 5, 120));
    top.HandleEvent(MakePointEvent(kEvPointerMove, 5, 250));
    EXPECT_FALSE(button->IsHot()); // the pointer left the button

    Click(5, 120);
    ASSERT_EQ(top.notifications.size(), 1u);
    EXPECT_EQ(top.notifications[0].first, 2005);
}
