// Text Options: the size field's checks, the opacity slider, the style and alignment buttons with what
// they announce, the record of a new text and a change applied to the text edit tool.
#include "panels/text/TextOptionsPanel.h"
#include "panels/text/tests/TextPanelTestSupport.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/RichTextProperties.h"
#include "text/elements/TextEditTools.h"
#include "text/richtext/RichTextDocument.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const bool kGdiplusTextPanels = RegisterGdiplusSession();

class TextOptionsPanelTest : public TextPanelTest<TextOptionsPanel> {
protected:
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        // Code 130 (an edit got the focus) follows the window manager's focus, not the panel's values.
        for (const NotificationSink::Notice& notice : sink.notices)
            if (notice.code != 130)
                codes.push_back(notice.code);
        return codes;
    }
};

TEST_F(TextOptionsPanelTest, SizeFromHeightRoundsAndKeepsSixAtLeast)
{
    const struct {
        float pixels;
        int size;
    } cases[] = {{100.0f, 6}, {135.0f, 6}, {158.0f, 7}, {270.0f, 12}, {1000.0f, 44}};
    for (const auto& c : cases) {
        panel->SetSizeFromHeight(c.pixels);
        EXPECT_EQ(c.size, panel->Size()) << c.pixels;
        EXPECT_EQ(c.size, panel->GetSpinEditValue(kTextSizeSpin)) << c.pixels;
    }
    EXPECT_TRUE(sink.notices.empty());
}

TEST_F(TextOptionsPanelTest, ASizeOutOfRangeIsKeptOutUntilTheFieldIsLeft)
{
    ASSERT_TRUE(panel->VerticalRowShown());
    ASSERT_TRUE(panel->SpacingRowsShown());
    panel->SetItemText(kTextSizeEdit, L"40");
    EXPECT_EQ(40, panel->Size());
    EXPECT_EQ((std::vector<int>{2, 35}), Codes());
    EXPECT_EQ(kTextSizeTyped, panel->LastChangedControl());

    sink.notices.clear();
    panel->SetItemText(kTextSizeEdit, L"300");
    EXPECT_EQ(40, panel->Size()); // kept while typing
    EXPECT_TRUE(sink.notices.empty());
    panel->OnCommand(kTextSizeLeft, 0);
    EXPECT_EQ(255, panel->GetSpinEditValue(kTextSizeSpin));
    EXPECT_EQ(L"Font size must be between 1 and 255", PanelBalloonText(*panel));
    EXPECT_EQ(255, panel->Size()); // through the field's own change
    EXPECT_EQ((std::vector<int>{2, 35, 151}), Codes());
}

TEST_F(TextOptionsPanelTest, OpacitySetsTheStrokeAlphaWhileMovingAndIsRecordedOnRelease)
{
    panel->SetSliderPos(kTextOpacitySlider, 50);
    panel->OnCommand(kTextOpacityMoving, 0);
    EXPECT_EQ(128, colour.stroke.alpha);
    EXPECT_EQ(0x0000FFu, colour.stroke.colour);
    ASSERT_EQ(1u, sink.notices.size());
    EXPECT_EQ(37, sink.notices[0].code);
    EXPECT_EQ(0u, sink.notices[0].wparam);
    EXPECT_EQ(1, sink.notices[0].lparam);
    wchar_t shown[32] = {};
    panel->GetItemText(kTextOpacityValue, shown);
    EXPECT_STREQ(L"50%", shown);
    panel->OnCommand(kTextOpacityReleased, 0);
    EXPECT_EQ(kTextOpacitySlider, panel->LastChangedControl());
    ASSERT_EQ(2u, sink.notices.size());
    EXPECT_EQ(1u, sink.notices[1].wparam);
    EXPECT_EQ(1, sink.notices[1].lparam);

    // The record of a new text takes the stroke colour with the opacity.
    TextProperties record;
    panel->GetTextProperties(record);
    EXPECT_EQ(0x0000FFu, record.colour.colour);
    EXPECT_EQ(128, record.colour.alpha);
}

TEST_F(TextOptionsPanelTest, ResizeModeChangesOnlyOnTheUncheckedButtonAndSendsOnly35)
{
    panel->OnCommand(kTextResizeBounds, 0); // already checked
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_TRUE(panel->IsButtonChecked(kTextResizeBounds));
    panel->OnCommand(kTextDistort, 0);
    EXPECT_EQ(1, panel->ResizeMode());
    EXPECT_TRUE(panel->IsButtonChecked(kTextDistort));
    EXPECT_FALSE(panel->IsButtonChecked(kTextResizeBounds));
    EXPECT_EQ((std::vector<int>{35}), Codes());
}

TEST_F(TextOptionsPanelTest, StyleAndAlignmentButtonsShapeTheNextText)
{
    panel->OnCommand(kTextBoldButton, 0);
    panel->OnCommand(kTextUnderlineButton, 0);
    panel->OnCommand(kTextAlignRight, 0);
    panel->OnCommand(kTextAlignBottom, 0);
    EXPECT_TRUE(panel->IsButtonChecked(kTextBoldButton));
    EXPECT_TRUE(panel->IsButtonChecked(kTextAlignRight));
    EXPECT_FALSE(panel->IsButtonChecked(kTextAlignLeft)); // only the chosen one of its group
    EXPECT_EQ(kTextAlignBottom, panel->LastChangedControl());
    EXPECT_EQ((std::vector<int>{2, 35, 2, 35, 2, 35, 2, 35}), Codes());
    panel->SetItemText(kTextSizeEdit, L"30");

    RichTextProperties record;
    ASSERT_TRUE(panel->BuildRichText(record));
    EXPECT_EQ(1, record.defaultRun.bold);
    EXPECT_EQ(0, record.defaultRun.italic);
    EXPECT_EQ(1, record.defaultRun.underline);
    EXPECT_FLOAT_EQ(30.0f, record.defaultRun.fontSize);
    EXPECT_EQ(2, record.horizontalAlign);
    EXPECT_EQ(2, record.verticalAlign);
    EXPECT_EQ(0x0000FFu, record.defaultRun.colour.colour);
}

TEST_F(TextOptionsPanelTest, TheEditToolTakesOnlyTheLastChangeAndLoadsBack)
{
    RichTextElement element{RichTextProperties{}};
    TextEditTool tool(&element, TextEditTool::kRichMode, 0, 0);
    tool.SetBoundsAndScale(LRectF{0, 0, 300, 200}, 1.0f, 1.0f);
    tool.ApplyTextFormat(L"Arial", 20, LColor{0xFF0000, 255}, false, false, false, 0, 0);

    panel->LoadFromEditTool(tool);
    EXPECT_EQ(20, panel->Size());
    EXPECT_STREQ(L"Arial", panel->FaceName());
    EXPECT_EQ(0xFF0000u, colour.stroke.colour);
    EXPECT_TRUE(sink.notices.empty()); // loading announces nothing

    panel->OnCommand(kTextItalicButton, 0);
    sink.notices.clear();
    ASSERT_TRUE(panel->ApplyToTool(&tool));
    TextCharFormat format;
    format.Reset();
    tool.GetCharFormat(format);
    EXPECT_EQ(1, format.italic);
    EXPECT_EQ(40, format.size); // half units: the size stayed
    ASSERT_EQ(1u, sink.notices.size());
    EXPECT_EQ(7, sink.notices[0].code);
    EXPECT_EQ(1, sink.notices[0].lparam);

    Tool other(L"crop");
    EXPECT_FALSE(panel->ApplyToTool(&other));
}

} // namespace
