// The Options sheet run modally and driven by posted messages from a thread timer, one step a tick;
// the steps read the balloons the pages show and the settings stored.
#include "shell/options/OptionsSheet.h"

#include "foundation/settings/LSettings.h"
#include "foundation/settings/ProductFeatures.h"
#include "ui/dialogs/DarkPropertySheet.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Step = std::function<void(HWND sheet)>;

struct Script {
    std::vector<Step> steps;
    size_t next = 0;
    int idleTicks = 0;
};
Script* g_script = nullptr;

void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD)
{
    HWND sheet = CurrentPropertySheet();
    if (!g_script || !sheet)
        return;
    if (g_script->next < g_script->steps.size()) {
        g_script->steps[g_script->next++](sheet);
        return;
    }
    // Out of steps: a sheet still open is cancelled.
    if (++g_script->idleTicks > 20)
        PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(sheet, IDCANCEL)));
}

// The owner of the sheet: counts the notifications it is sent.
struct NotifiedOwner {
    HWND window = nullptr;
    static inline std::vector<UINT> received;
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
    {
        if (message >= WM_APP_NOTIFY_BASE && message < WM_APP_NOTIFY_BASE + 100)
            received.push_back(message - WM_APP_NOTIFY_BASE);
        return DefWindowProcW(window, message, wparam, lparam);
    }
    NotifiedOwner()
    {
        received.clear();
        WNDCLASSW cls = {};
        cls.lpfnWndProc = Proc;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.lpszClassName = L"OptionsSheetTestOwner";
        RegisterClassW(&cls);
        window = CreateWindowExW(0, cls.lpszClassName, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, cls.hInstance, nullptr);
    }
    ~NotifiedOwner() { DestroyWindow(window); }
};

// Touch pads as a fake tablet input lists them.
class FakeTablet : public OptionsTabletInput {
public:
    bool HasPenTablet() override { return true; }
    int TouchPadCount() override { return 2; }
    bool TouchPadName(int index, wchar_t* name) override
    {
        if (index < 0 || index > 1)
            return false;
        wcscpy(name, index == 0 ? L"Pad A" : L"Pad B");
        return true;
    }
    bool IsPressureSensitive(int index) override { return index == 0; }
    bool IsCollectorEnabled() override { return enabled; }
    void EnableCollector(bool enable) override
    {
        enabled = enable;
        calls.push_back(enable ? L"enable" : L"disable");
    }
    void UseAllTablets() override { calls.push_back(L"all"); }
    void UseTouchPad(int index) override { calls.push_back(L"pad " + std::to_wstring(index)); }

    bool enabled = true;
    std::vector<std::wstring> calls;
};

class OptionsSheetChecks : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        UseFeatures(L"IetoLMuv"); // both off unless a test says otherwise
        figures.resolution = 100;
        figures.width = 1000;
        figures.height = 400;
    }
    void TearDown() override
    {
        ResetFeatureAnswersForTesting();
        SettingsTestRoot::TearDown();
    }
    static void UseFeatures(const wchar_t* flags)
    {
        WriteSettingString(L"Software", L"SVar", flags);
        ResetFeatureAnswersForTesting();
    }

    // Runs the sheet over the owner with the steps; answers the sheet's result.
    bool Run(std::vector<Step> steps, OptionsTabletInput* tablet = nullptr)
    {
        general = std::make_unique<OptionsPage>(tablet, figures);
        MetadataOptionsPage metadata;
        LPropertySheetPages pages;
        EXPECT_TRUE(AddPropertyPage(pages, *general, 80));
        EXPECT_TRUE(AddPropertyPage(pages, metadata, 81));
        Script script;
        script.steps = std::move(steps);
        g_script = &script;
        const UINT_PTR timer = SetTimer(nullptr, 0, 40, RunStep);
        const bool accepted = RunOptionsSheet(pages, owner.window);
        KillTimer(nullptr, timer);
        g_script = nullptr;
        EXPECT_EQ(script.steps.size(), script.next) << "the sheet closed before every step ran";
        general->DetachNumberEdits();
        return accepted;
    }

    HWND Page() const { return general->Handle(); }
    std::wstring Text(int id) const
    {
        wchar_t text[260] = {};
        GetDlgItemTextW(Page(), id, text, 260);
        return text;
    }
    std::wstring BalloonText() const
    {
        const LBalloonTip& balloon = general->Balloon();
        if (!balloon.tip)
            return L"";
        wchar_t buffer[512] = {};
        TOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        tool.hwnd = Page();
        tool.uId = reinterpret_cast<UINT_PTR>(balloon.item);
        tool.lpszText = buffer;
        SendMessageW(balloon.tip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
        return buffer;
    }
    // Typing into an edit and leaving it, as the page sees it.
    Step Type(int id, const wchar_t* text, bool leave = false)
    {
        return [this, id, text, leave](HWND) {
            SetDlgItemTextW(Page(), id, text);
            if (leave)
                PostMessageW(Page(), WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                             reinterpret_cast<LPARAM>(GetDlgItem(Page(), id)));
        };
    }
    Step Check(int id, bool checked)
    {
        return [this, id, checked](HWND) {
            CheckDlgButton(Page(), id, checked ? BST_CHECKED : BST_UNCHECKED);
            PostMessageW(Page(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(Page(), id)));
        };
    }
    Step Choose(int id, int row)
    {
        return [this, id, row](HWND) {
            SendDlgItemMessageW(Page(), id, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
            PostMessageW(Page(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(Page(), id)));
        };
    }
    // A click of OK or Cancel as the sheet receives it (a posted command also ends a shown balloon).
    static Step Press(int button)
    {
        const int id = button == PSBTN_OK ? IDOK : IDCANCEL;
        return [id](HWND sheet) {
            PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(sheet, id)));
        };
    }
    Step Expect(std::function<void()> check)
    {
        return [check](HWND) { check(); };
    }

    OptionsProjectFigures figures;
    NotifiedOwner owner;
    std::unique_ptr<OptionsPage> general;
};

TEST_F(OptionsSheetChecks, ATooSmallGridIncrementIsRefusedOnOKWithItsRange)
{
    WriteSettingBool(L"Options", L"GridLines", true);
    const bool accepted = Run({
            Type(117, L"0.01"),
            Press(PSBTN_OK),
            Expect([this] {
                EXPECT_EQ(L"Please input a value within range of 0.02 to 9.98 inches.\nThis increment is small enough "
                          L"that there will be no room between gridlines for the current project.",
                          BalloonText());
                EXPECT_TRUE(IsWindowVisible(general->Handle()));
            }),
            Press(PSBTN_CANCEL),
    });
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(SettingExists(L"Options", L"GridLineIncrement")); // nothing stored
}

TEST_F(OptionsSheetChecks, ThreeDecimalsAreRoundedWithABalloonWhenTheFieldIsLeft)
{
    Run({
            Type(109, L"0.123", true),
            Expect([this] {
                EXPECT_EQ(L"Allowed value is 2 decimal places only. Value will be rounded.", BalloonText());
                EXPECT_EQ(L"0.12", Text(109));
            }),
            Press(PSBTN_CANCEL),
    });
}

TEST_F(OptionsSheetChecks, ZeroGridSnappingWithGridLinesShownSwitchesGridSnappingOff)
{
    WriteSettingBool(L"Options", L"GridLines", true);
    WriteSettingBool(L"Options", L"MoveResizeSnapping", true);
    const bool accepted = Run({Type(121, L"0"), Press(PSBTN_OK)});
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(ReadSettingBool(L"Options", L"MoveResizeSnapping", true));
    EXPECT_TRUE(ReadSettingBool(L"Options", L"GridLines", false));
    EXPECT_EQ(0, ReadSettingInt(L"UsageStatsChoice", L"touchpad", -1));
}

TEST_F(OptionsSheetChecks, RotationValuesOutsideTheRangeOrTooLongAreRefused)
{
    WriteSettingBool(L"Options", L"RotationSnapping", true);
    const struct {
        const wchar_t* typed;
        const wchar_t* balloon;
    } cases[] = {
            {L"26", L"Valid value for rotation snapping is 0 to 25."},
            {L"007", L"Max valid value for rotation snapping is 25."},
            {L"4.5", L"Rotation snapping value should be whole number."},
            {L"x", L"Rotation snapping value should be numeric."},
    };
    for (const auto& c : cases) {
        const bool accepted = Run({
                Type(113, c.typed),
                Press(PSBTN_OK),
                Expect([this, &c] { EXPECT_EQ(c.balloon, BalloonText()) << c.typed; }),
                Press(PSBTN_CANCEL),
        });
        EXPECT_FALSE(accepted) << c.typed;
    }
    EXPECT_FALSE(SettingExists(L"Options", L"RotationSnappingValue"));
    EXPECT_TRUE(Run({Type(113, L"25"), Press(PSBTN_OK)}));
    EXPECT_EQ(25, ReadSettingInt(L"Options", L"RotationSnappingValue", 0));
}

TEST_F(OptionsSheetChecks, UnitChangesShowValuesFromThePixelEquivalentsAndOKSendsNotification23)
{
    WriteSettingInt(L"Options", L"UnitDefault", 1);         // centimetres
    WriteSettingInt(L"Options", L"GridLineIncrement", 100); // 1.00 cm = 39 pixels at 100 dpi
    Run({
            Expect([this] {
                EXPECT_EQ(L"1.00", Text(117));
                EXPECT_EQ(L"Grid Line Increment (cm):", Text(118));
            }),
            Choose(101, 3),
            Expect([this] {
                EXPECT_EQ(L"39.00", Text(117));
                EXPECT_EQ(L"Grid Line Increment (pixels):", Text(118));
            }),
            Choose(101, 1),
            Expect([this] { EXPECT_EQ(L"0.99", Text(117)); }),
            Press(PSBTN_CANCEL),
    });
    EXPECT_EQ(1, ReadSettingInt(L"Options", L"UnitDefault", -1)); // Cancel stores nothing
    EXPECT_TRUE(NotifiedOwner::received.empty());

    EXPECT_TRUE(Run({Choose(101, 0), Press(PSBTN_OK)}));
    EXPECT_EQ(0, ReadSettingInt(L"Options", L"UnitDefault", -1));
    ASSERT_EQ(1u, NotifiedOwner::received.size());
    EXPECT_EQ(static_cast<UINT>(kOptionsNotifyUnitChanged), NotifiedOwner::received[0]);
}

TEST_F(OptionsSheetChecks, WithoutTheSaveAsChoiceTheRowsBelowSitHigher)
{
    int groupWith = 0;
    int rowHeight = 0;
    UseFeatures(L"IetcLMuv");
    Run({
            Expect([&] {
                RECT group = {};
                RECT list = {};
                GetWindowRect(GetDlgItem(Page(), 105), &group);
                GetWindowRect(GetDlgItem(Page(), 103), &list);
                groupWith = group.top;
                rowHeight = list.bottom - list.top;
                EXPECT_TRUE(IsWindowVisible(GetDlgItem(Page(), 103)));
                EXPECT_GT(SendDlgItemMessageW(Page(), 103, CB_GETCOUNT, 0, 0), 0);
            }),
            Press(PSBTN_CANCEL),
    });
    UseFeatures(L"IetoLMuv");
    Run({
            Expect([&] {
                RECT group = {};
                GetWindowRect(GetDlgItem(Page(), 105), &group);
                RECT units = {0, 0, 4, 4};
                MapDialogRect(Page(), &units);
                EXPECT_EQ(groupWith - rowHeight - units.bottom, group.top);
                EXPECT_FALSE(IsWindowVisible(GetDlgItem(Page(), 103)));
                EXPECT_FALSE(IsWindowVisible(GetDlgItem(Page(), 104)));
            }),
            Press(PSBTN_CANCEL),
    });
}

TEST_F(OptionsSheetChecks, TouchPadRowsWithoutATabletAreDisabled)
{
    Run({
            Expect([this] {
                for (int id = 125; id <= 129; ++id)
                    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Page(), id))) << id;
                EXPECT_FALSE(IsWindowVisible(GetDlgItem(Page(), 127)));
                EXPECT_EQ(L"You do not have a pressure sensitive touchpad available.", Text(129));
                // The status line takes the hidden rows' place inside the shrunk group.
                RECT group = {};
                RECT status = {};
                GetWindowRect(GetDlgItem(Page(), 124), &group);
                GetWindowRect(GetDlgItem(Page(), 129), &status);
                EXPECT_GT(status.top, group.top);
                EXPECT_LE(status.bottom, group.bottom);
            }),
            Press(PSBTN_CANCEL),
    });
}

TEST_F(OptionsSheetChecks, TheTouchPadListComesFromTheTabletAndTheChoiceIsStoredAndBound)
{
    UseFeatures(L"IetoLMuj");
    WriteSettingBool(L"Tablet", L"UseTouchPads", true);
    WriteSettingBool(L"Tablet", L"UseAllTouchPads", false);
    WriteSettingString(L"Tablet", L"SelectedTouchPad", L"Pad B");
    FakeTablet tablet;
    const bool accepted = Run(
            {
                    Expect([this] {
                        EXPECT_EQ(2, SendDlgItemMessageW(Page(), 127, CB_GETCOUNT, 0, 0));
                        EXPECT_EQ(1, SendDlgItemMessageW(Page(), 127, CB_GETCURSEL, 0, 0));
                        EXPECT_EQ(L"This touchpad is not pressure sensitive.", Text(129));
                        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Page(), 127)));
                    }),
                    Choose(127, 0),
                    Expect([this] { EXPECT_EQ(L"This touchpad is pressure sensitive.", Text(129)); }),
                    Press(PSBTN_OK),
            },
            &tablet);
    EXPECT_TRUE(accepted);
    wchar_t stored[260] = {};
    ReadSettingString(L"Tablet", L"SelectedTouchPad", L"", stored);
    EXPECT_STREQ(L"Pad A", stored);
    const std::vector<std::wstring> expected = {L"disable", L"pad 0", L"enable"};
    EXPECT_EQ(expected, tablet.calls);
    EXPECT_EQ(1, ReadSettingInt(L"UsageStatsChoice", L"touchpad", -1));
}

TEST_F(OptionsSheetChecks, TheMetadataPageStoresItsTextsOnOK)
{
    WriteSettingString(L"Settings", L"MetadataComment", L"old");
    const bool accepted = Run({
            [](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); },
            [](HWND sheet) {
                HWND page = PropSheet_GetCurrentPageHwnd(sheet);
                wchar_t text[64] = {};
                GetDlgItemTextW(page, 132, text, 64);
                EXPECT_STREQ(L"old", text);
                SetDlgItemTextW(page, 138, L"(c) Me");
                EXPECT_EQ(1, reinterpret_cast<INT_PTR>(GetPropW(sheet, kPropSheetDarkThemeProperty)));
                wchar_t caption[64] = {};
                GetWindowTextW(sheet, caption, 64);
                EXPECT_STREQ(L"Quorvel Options", caption);
                // OK, Cancel and Help are the skin's owner-drawn buttons.
                for (int id : {IDOK, IDCANCEL, 9})
                    EXPECT_EQ(BS_OWNERDRAW, GetWindowLongW(GetDlgItem(sheet, id), GWL_STYLE) & BS_TYPEMASK) << id;
            },
            Press(PSBTN_OK),
    });
    EXPECT_TRUE(accepted);
    wchar_t stored[260] = {};
    ReadSettingString(L"Settings", L"MetadataCopyright", L"", stored);
    EXPECT_STREQ(L"(c) Me", stored);
}

} // namespace
