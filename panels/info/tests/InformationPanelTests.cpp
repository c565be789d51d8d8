// The Information panel: the refused typed values and their reasons, the lengths it shows in each unit,
// the typed rectangle sent a second later or on leaving the field, the colour rows, and the fields
// enabled only for an object.
#include "panels/info/InformationPanel.h"

#include "foundation/settings/LSettings.h"
#include "testsupport/BalloonText.h"
#include "testsupport/PanelColumnWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class InformationPanelWindow : public PanelColumnWindow {
protected:
    void SetUp() override
    {
        PanelColumnWindow::SetUp();
        WriteSettingInt(L"Options", L"UnitDefault", 3);
        OpenColumn({kInfoNotifyObjectRect, kInfoNotifyRectCommitted});
        panel = &AddToColumn(new InformationPanel(NotifyWindow()));
        panel->SetProject(800, 600, 72);
        panel->SetObjectRect(LRectF{10, 20, 110, 70}, true);
        Notes().clear();
    }
    void TearDown() override
    {
        CloseColumn();
        PanelColumnWindow::TearDown();
    }
    // Lets the messages of the time go, timers included.
    static void PumpFor(DWORD milliseconds)
    {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < milliseconds) {
            uitest::Pump();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        uitest::Pump();
    }
    // A field's edit notification as the edit sends it (focus gained or lost).
    void FieldNotice(int field, int notification)
    {
        SendMessageW(panel->Handle(), WM_COMMAND, MAKEWPARAM(field, notification),
                     reinterpret_cast<LPARAM>(GetDlgItem(panel->Handle(), field)));
    }
    std::vector<int> Codes()
    {
        std::vector<int> codes;
        for (const Note& note : Notes())
            codes.push_back(note.code);
        return codes;
    }

    InformationPanel* panel = nullptr;
};

} // namespace

TEST_F(InformationPanelWindow, InformationFieldChecks)
{
    // The first time a field loses the focus the held rectangle goes once, even with nothing typed (the
    // balloons below move the focus between the fields).
    FieldNotice(InformationPanel::kWidthField, EN_KILLFOCUS);
    ASSERT_EQ((std::vector<int>{kInfoNotifyObjectRect, kInfoNotifyRectCommitted}), Codes());
    Notes().clear();

    // Refused values: the reason at the field, the rectangle as it was, nothing pending or sent.
    const struct {
        int field;
        const wchar_t* typed;
        const wchar_t* reason;
    } refused[] = {
            {InformationPanel::kWidthField, L"0", L"Cannot have 0 value for this field."},
            {InformationPanel::kWidthField, L"0.0", L"Cannot have 0 value for this field."},
            {InformationPanel::kHeightField, L"-5", L"Cannot have a negative value for this field."},
            {InformationPanel::kWidthField, L"12a", L"Value should be numeric."},
            {InformationPanel::kHeightField, L"", L"Value should be numeric."},
            {InformationPanel::kWidthField, L"10001", L"Value exceeded the maximum allowed value."},
            {InformationPanel::kXField, L"-1", L"X position should not exceed project width 800."},
            {InformationPanel::kYField, L"601", L"Y position should not exceed project height 600."},
    };
    for (const auto& row : refused) {
        Type(*panel, row.field, row.typed);
        EXPECT_STREQ(row.reason, panel->LastMessage()) << row.typed;
        EXPECT_EQ(row.reason, ItemBalloonText(*panel)) << row.typed;
        EXPECT_FALSE(panel->ObjectRect().Differs(LRectF{10, 20, 110, 70})) << row.typed;
        EXPECT_FALSE(panel->IsCommitPending()) << row.typed;
    }
    EXPECT_TRUE(Notes().empty());

    // Accepted: the limits themselves, and a place that moves the whole rectangle.
    Type(*panel, InformationPanel::kWidthField, L"10000");
    EXPECT_FLOAT_EQ(10010.0f, panel->ObjectRect().right);
    Type(*panel, InformationPanel::kXField, L"800");
    EXPECT_FLOAT_EQ(800.0f, panel->ObjectRect().left);
    EXPECT_FLOAT_EQ(10800.0f, panel->ObjectRect().right);
    EXPECT_TRUE(panel->IsCommitPending());
    EXPECT_TRUE(Notes().empty());
}

TEST_F(InformationPanelWindow, LengthsShowInTheUnitOfTheSettings)
{
    // Pixels: rounded, with the short name, bare while the field has the focus.
    panel->SetObjectRect(LRectF{0.3f, 0, 120.7f, 50}, true);
    EXPECT_EQ(L"120 px", ItemText(*panel, InformationPanel::kWidthField));
    EXPECT_EQ(L"0", ItemText(*panel, InformationPanel::kXField));
    FieldNotice(InformationPanel::kWidthField, EN_SETFOCUS);
    EXPECT_EQ(L"120", ItemText(*panel, InformationPanel::kWidthField));
    EXPECT_TRUE(Notes().empty());

    // Millimetres at 72 dots per inch; the mouse row in the unit with two decimals.
    WriteSettingInt(L"Options", L"UnitDefault", 2);
    panel->SetProject(800, 600, 72);
    panel->SetObjectRect(LRectF{36, 0, 108, 144}, true, true);
    EXPECT_EQ(L"25.4 mm", ItemText(*panel, InformationPanel::kWidthField));
    EXPECT_EQ(L"50.8 mm", ItemText(*panel, InformationPanel::kHeightField));
    EXPECT_EQ(L"12.7", ItemText(*panel, InformationPanel::kXField));
    panel->RefreshMouseAndColour(72, 144, 0);
    EXPECT_EQ(L"(25.40 , 50.80)", ItemText(*panel, InformationPanel::kMouseText));
    // A typed millimetre length goes into the rectangle in pixels.
    Type(*panel, InformationPanel::kWidthField, L"50.8");
    EXPECT_FLOAT_EQ(180.0f, panel->ObjectRect().right);

    // A field too narrow for the name shows the bare number.
    MoveWindow(GetDlgItem(panel->Handle(), InformationPanel::kHeightField), 0, 0, 30, 20, FALSE);
    panel->RefreshField(InformationPanel::kHeightField, true);
    EXPECT_EQ(L"50.8 ", ItemText(*panel, InformationPanel::kHeightField));
}

TEST_F(InformationPanelWindow, ATypedRectangleIsSentASecondLaterOrOnLeavingTheField)
{
    Type(*panel, InformationPanel::kWidthField, L"150");
    EXPECT_TRUE(Notes().empty());
    PumpFor(1300);
    ASSERT_EQ((std::vector<int>{kInfoNotifyObjectRect, kInfoNotifyRectCommitted}), Codes());
    EXPECT_EQ(reinterpret_cast<WPARAM>(&panel->ObjectRect()), Notes()[0].wparam);
    EXPECT_FLOAT_EQ(160.0f, panel->ObjectRect().right);
    // Leaving the field afterwards sends nothing more: the rectangle went already.
    Notes().clear();
    FieldNotice(InformationPanel::kWidthField, EN_KILLFOCUS);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(L"150 px", ItemText(*panel, InformationPanel::kWidthField));

    // Leaving before the second is over sends at once, and the timer sends nothing after.
    Type(*panel, InformationPanel::kYField, L"40");
    FieldNotice(InformationPanel::kYField, EN_KILLFOCUS);
    ASSERT_EQ((std::vector<int>{kInfoNotifyObjectRect, kInfoNotifyRectCommitted}), Codes());
    EXPECT_FLOAT_EQ(40.0f, panel->ObjectRect().top);
    EXPECT_FLOAT_EQ(90.0f, panel->ObjectRect().bottom);
    Notes().clear();
    PumpFor(1300);
    EXPECT_TRUE(Notes().empty());
}

TEST_F(InformationPanelWindow, ColourRowsAndTheMouseRowFollowTheirOwnChanges)
{
    panel->RefreshMouseAndColour(5, 6, RGB(255, 10, 0));
    const struct {
        int item;
        const wchar_t* text;
    } rows[] = {{InformationPanel::kRedText, L"255"},   {InformationPanel::kRedText + 1, L"10"},
                {InformationPanel::kRedText + 2, L"0"}, {InformationPanel::kHexText, L"#ff0a00"},
                {InformationPanel::kHueText, L"2"},     {InformationPanel::kSaturationText, L"100"},
                {InformationPanel::kValueText, L"100"}, {InformationPanel::kMouseText, L"(5 , 6)"}};
    for (const auto& row : rows)
        EXPECT_EQ(row.text, ItemText(*panel, row.item)) << row.item;
    // The same colour at another place rewrites only the mouse row.
    SetDlgItemTextW(panel->Handle(), InformationPanel::kHexText, L"kept");
    panel->RefreshMouseAndColour(7, 8, RGB(255, 10, 0));
    EXPECT_EQ(L"kept", ItemText(*panel, InformationPanel::kHexText));
    EXPECT_EQ(L"(7 , 8)", ItemText(*panel, InformationPanel::kMouseText));
}

TEST_F(InformationPanelWindow, FieldsAreEnabledOnlyForAnObjectWithARectangle)
{
    const auto enabled = [this] {
        return IsWindowEnabled(GetDlgItem(panel->Handle(), InformationPanel::kWidthField)) != 0;
    };
    EXPECT_TRUE(enabled());
    panel->SetObjectRect(LRectF{10, 20, 110, 70}, false);
    EXPECT_FALSE(enabled());
    EXPECT_FALSE(panel->FieldsEnabled());
    panel->SetObjectRect(LRectF{10, 20, 10, 70}, true); // empty
    EXPECT_FALSE(enabled());
    panel->SetObjectRect(LRectF{10, 20, 30, 70}, true);
    EXPECT_TRUE(enabled());
    for (int field = InformationPanel::kHeightField; field <= InformationPanel::kYField; ++field)
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel->Handle(), field))) << field;
    // A new project disables them until the next rectangle with an object.
    panel->SetProject(640, 480, 96);
    EXPECT_FALSE(enabled());
}
