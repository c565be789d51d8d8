// The exact-size shape dialog: units, typing, the four messages, circles and leaving for Cancel.
#include "foundation/settings/LSettings.h"
#include "newproject/CreateShapeDialog.h"
#include "newproject/ShapeSizeUnits.h"
#include "newproject/tests/NewProjectTestSupport.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

#include <string>

using newprojecttest::ReadBalloon;

TEST(ShapeSizeUnits, ConvertAndValidateInEachUnit)
{
    struct Case {
        const char* name;
        int unit;
        float pixels;
        const wchar_t* shown;
        const wchar_t* typed;
        float typedPixels;
    };
    const Case cases[] = {
            {"inches", 0, 144, L"2.0 in", L"3", 216},
            {"centimetres", 1, 144, L"5.1 cm", L"2.54 cm", 72},
            {"millimetres", 2, 72, L"25.4 mm", L"10", 28},
            {"pixels", 3, 143.6f, L"144 px", L"12 px ", 12},
            {"unknown unit counts as pixels", 9, 10, L"10 px", L"10", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wchar_t text[64];
        FormatShapeSize(c.pixels, c.unit, 72, true, text, 64);
        EXPECT_STREQ(c.shown, text);
        float pixels = -1.0f;
        EXPECT_EQ(nullptr, ValidateShapeSizeText(c.typed, c.unit, 72, pixels));
        EXPECT_FLOAT_EQ(c.typedPixels, pixels);
    }
    struct Refused {
        const wchar_t* typed;
        const wchar_t* message;
    };
    const Refused refused[] = {
            {L"0", L"Cannot have 0 value for this field."},
            {L"-1", L"Cannot have a negative value for this field."},
            {L"ab", L"Value should be numeric."},
            {L"", L"Value should be numeric."},
            {L"20000", L"Value exceeded the maximum allowed value."},
            {L"138.9 in", L"Value exceeded the maximum allowed value."},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(r.typed)));
        float pixels = 0.0f;
        const wchar_t* message = ValidateShapeSizeText(
                r.typed, std::wstring(r.typed).find(L"in") != std::wstring::npos ? 0 : 3, 72, pixels);
        ASSERT_NE(nullptr, message);
        EXPECT_STREQ(r.message, message);
    }
}

class CreateShapeDialogTest : public newprojecttest::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        WriteSettingInt(L"Options", L"UnitDefault", 0);
    }
};

TEST_F(CreateShapeDialogTest, ShowsInchesTakesTypedSizesAndRefusesWithTheFourMessages)
{
    CreateShapeDialog dialog(144.0f, 72.0f, L"rectangle", 72);
    std::wstring title, width, height;
    std::vector<std::wstring> messages;
    ModalDialogDriver driver([&](HWND window, int) {
        title = ModalDialogDriver::Text(window);
        width = ModalDialogDriver::ItemText(window, 102);
        height = ModalDialogDriver::ItemText(window, 105);
        for (const wchar_t* typed : {L"0", L"-1", L"ab", L"20000"}) {
            ModalDialogDriver::Type(window, 102, typed);
            ModalDialogDriver::Press(window, IDOK);
            messages.push_back(ReadBalloon(dialog).text);
        }
        ModalDialogDriver::Type(window, 102, L"3");
        ModalDialogDriver::PostPress(window, IDOK);
    });
    ASSERT_TRUE(dialog.Run(nullptr));
    EXPECT_EQ(L"Create Rectangle", title);
    EXPECT_EQ(L"2.0 in", width);
    EXPECT_EQ(L"1.0 in", height);
    EXPECT_EQ((std::vector<std::wstring>{L"Cannot have 0 value for this field.",
                                         L"Cannot have a negative value for this field.", L"Value should be numeric.",
                                         L"Value exceeded the maximum allowed value."}),
              messages);
    EXPECT_FLOAT_EQ(216.0f, dialog.width);
    EXPECT_FLOAT_EQ(72.0f, dialog.height);
}

TEST_F(CreateShapeDialogTest, ACircleStaysSquareAndCancelIsLeftWithoutABalloon)
{
    CreateShapeDialog dialog(100.0f, 100.0f, L"circle", 72);
    dialog.keepProportions = true;
    std::wstring heightShown;
    bool balloonAfterLeaving = true;
    ModalDialogDriver driver([&](HWND window, int) {
        ModalDialogDriver::Type(window, 102, L"2");
        heightShown = ModalDialogDriver::ItemText(window, 105);
        // An invalid width, then the focus goes to Cancel: no balloon.
        SetFocus(GetDlgItem(window, 102));
        ModalDialogDriver::Type(window, 102, L"ab");
        dialog.CloseBalloon();
        SetFocus(GetDlgItem(window, IDCANCEL));
        balloonAfterLeaving = dialog.BalloonWindow() != nullptr;
        ModalDialogDriver::PostPress(window, IDCANCEL);
    });
    EXPECT_FALSE(dialog.Run(nullptr));
    EXPECT_EQ(L"2.0 in", heightShown);
    EXPECT_FLOAT_EQ(144.0f, dialog.height);
    EXPECT_FALSE(balloonAfterLeaving);
}
