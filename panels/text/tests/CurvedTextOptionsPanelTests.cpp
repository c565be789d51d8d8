// Curved Text Options: the rotation field's checks, the curve type choices, and the record of a new
// curved text.
#include "panels/text/CurvedTextOptionsPanel.h"
#include "panels/text/tests/TextPanelTestSupport.h"
#include "text/elements/CurvedTextProperties.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using CurvedTextPanelTest = TextPanelTest<CurvedTextOptionsPanel>;

TEST_F(CurvedTextPanelTest, RotationIsCheckedAsItIsTyped)
{
    ASSERT_TRUE(panel->RotationShown());
    wchar_t label[64] = {};
    panel->GetItemText(kCurvedOutlineLabel, label);
    EXPECT_STREQ(L"Outline Width:", label); // "V2ea" is off

    const struct {
        const wchar_t* typed;
        const wchar_t* shown;
        const wchar_t* balloon;
        bool sent;
        float rotation;
    } cases[] = {
            {L"45", L"45", L"", true, 45.0f},
            {L"-", L"-", L"", false, 45.0f}, // still being typed
            {L"361", L"360", kCurvedRotationRangeMessage, false, 45.0f},
            {L"-360", L"-360", L"", true, -360.0f},
            {L"12x", L"-360", kCurvedRotationNumberMessage, false, -360.0f},
    };
    for (const auto& c : cases) {
        sink.notices.clear();
        panel->CloseBalloon();
        panel->SetItemText(kCurvedRotationEdit, c.typed);
        wchar_t shown[64] = {};
        panel->GetItemText(kCurvedRotationEdit, shown);
        EXPECT_STREQ(c.shown, shown) << c.typed;
        EXPECT_EQ(std::wstring(c.balloon), PanelBalloonText(*panel)) << c.typed;
        EXPECT_FLOAT_EQ(c.rotation, panel->Rotation()) << c.typed;
        ASSERT_EQ(c.sent ? 1u : 0u, sink.notices.size()) << c.typed;
        if (c.sent) {
            EXPECT_EQ(102, sink.notices[0].code);
            EXPECT_EQ(static_cast<intptr_t>(c.rotation), static_cast<intptr_t>(sink.notices[0].wparam));
        }
    }
}

TEST_F(CurvedTextPanelTest, CurveTypesAndPresetsAreSentAsCode73)
{
    panel->SetComboSel(kCurvedCurveCombo, 2);
    panel->OnCommand(kCurvedCurveChosen, 0);
    EXPECT_EQ(2, panel->CurveType());
    const struct {
        int command;
        WPARAM type;
    } presets[] = {{kCurvedMenuArc, 1}, {kCurvedMenuCircle, 2}, {kCurvedMenuTriangle, 3}, {kCurvedMenuSquare, 4}};
    for (const auto& preset : presets)
        panel->OnCommand(preset.command, 0);
    ASSERT_EQ(5u, sink.notices.size());
    EXPECT_EQ(2u, sink.notices[0].wparam);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(73, sink.notices[i + 1].code);
        EXPECT_EQ(presets[i].type, sink.notices[i + 1].wparam);
    }
}

TEST_F(CurvedTextPanelTest, ValuesShapeTheNextCurvedText)
{
    panel->OnCommand(kTextBoldButton, 0);
    panel->SetItemText(kTextSizeEdit, L"48");
    panel->SetItemText(kCurvedOutlineEdit, L"3");
    panel->SetItemText(kCurvedOutlineEdit, L"300"); // out of range: not taken
    EXPECT_TRUE(panel->ChangePending());
    CurvedTextProperties record;
    ASSERT_TRUE(panel->BuildCurvedText(record));
    EXPECT_EQ(1, record.defaultRun.bold);
    EXPECT_FLOAT_EQ(48.0f, record.defaultRun.fontSize);
    EXPECT_FLOAT_EQ(3.0f, record.defaultRun.outlineWidth);
    EXPECT_EQ(0x0000FFu, record.defaultRun.colour.colour);
    EXPECT_EQ(0xFFFFFFu, record.defaultRun.paint.colour);
    // Each taken change: 2, then 35.
    int changes = 0;
    for (const NotificationSink::Notice& notice : sink.notices)
        changes += notice.code == 2 ? 1 : 0;
    EXPECT_EQ(3, changes);
}

} // namespace
