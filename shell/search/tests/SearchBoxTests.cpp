// The caption's search field and the "Search Features" dialog, driven as the frame drives them: the
// field painted into a caption area, presses, keys and characters, rows of its drop-down list chosen
// through the list view, and the modal dialog probed from a thread timer while it runs.
#include "shell/search/SearchBox.h"

#include "foundation/settings/LSettings.h"
#include "foundation/settings/ProductFeatures.h"
#include "foundation/system/Clipboard.h"
#include "foundation/text/LString.h"
#include "shell/diagnostics/WebPages.h"
#include "shell/tests/ShellFrameFixture.h"
#include "testsupport/ClipboardTestSupport.h"
#include "testsupport/HeldKey.h"
#include "ui/skin/LFrameCaptionHandler.h"
#include "ui/widgets/LEditWidget.h"
#include "ui/widgets/LPanelWidget.h"
#include "ui/widgets/WidgetRequests.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

using shelltest::Pump;

constexpr int kRightMargin = 100;

FeatureSearchEntry* BoxEntry(int command, const wchar_t* name, const wchar_t* location)
{
    auto* entry = new FeatureSearchEntry;
    entry->Init(command, name, L"", location, -1);
    return entry;
}

// Six text commands (one more than the list shows) and two others.
FeatureSearchEntry* SampleEntries()
{
    const struct {
        int command;
        const wchar_t* name;
        const wchar_t* location;
    } rows[] = {
            {4001, L"Add Text", L"Menu - Insert"},    {4002, L"Curved Text", L"Menu - Insert"},
            {4003, L"Text Box", L"Toolbar - Home"},   {4004, L"Text Preset", L"Menu - Insert"},
            {4005, L"Text Styles", L"Menu - Edit"},   {4006, L"Text Outline", L"Menu - Edit"},
            {4007, L"Merge Layers", L"Menu - Layer"}, {4008, L"New Layer", L"Menu - Layer"},
    };
    FeatureSearchEntry* head = nullptr;
    FeatureSearchEntry** tail = &head;
    for (const auto& row : rows) {
        *tail = BoxEntry(row.command, row.name, row.location);
        tail = &(*tail)->next;
    }
    return head;
}

std::vector<std::wstring> g_pagesOpened;
void RecordPage(const wchar_t* address)
{
    g_pagesOpened.push_back(address);
}

std::wstring StoredSearch(const wchar_t* name)
{
    LString value;
    ReadSettingLString(L"Search", name, value);
    return value.Text() ? value.Text() : L"";
}

// Runs a step against the "Search" dialog once it is up, from a thread timer; the step ends it. A step
// that left the dialog open is closed after a second and a half, which the waits in the step's posted
// messages never take.
struct DialogProbe {
    std::function<void(HWND dialog)> step;
    int runs = 0;
    int ticksSinceStep = 0;
};
constexpr int kProbeTicksBeforeClosing = 50;
DialogProbe* g_probe = nullptr;

BOOL CALLBACK FindSearchDialog(HWND window, LPARAM out)
{
    wchar_t title[32] = {};
    GetWindowTextW(window, title, 32);
    if (IsWindowVisible(window) && wcscmp(title, L"Search") == 0) {
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK ProbeTick(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindSearchDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog || !g_probe)
        return;
    if (g_probe->runs == 0) {
        ++g_probe->runs;
        g_probe->step(dialog);
    } else if (++g_probe->ticksSinceStep == kProbeTicksBeforeClosing) {
        ++g_probe->runs;
        PostMessageW(dialog, WM_CLOSE, 0, 0); // a step that left it open
    }
}

class SearchBoxTest : public shelltest::FrameTest {
protected:
    void SetUp() override
    {
        // The frame's own field, if it drew one, stays out of the way; this test's box lists matches.
        shelltest::FrameTest::SetUp();
        WriteFlags(L"QUORVELSearchbarv2onDyzd");
        g_pagesOpened.clear();
        previousOpener = SetWebPageOpener(RecordPage);
        FeatureSearchEntry* entries = SampleEntries();
        search.AddItems(entries);
        box = std::make_unique<SearchBox>(search);
        box->Attach(kSearchResultCode, &editor);
        box->SetRedrawHandler([this] { ++redraws; });
        PaintField();
    }
    void TearDown() override
    {
        box.reset();
        SetWebPageOpener(previousOpener);
        shelltest::FrameTest::TearDown();
    }
    static void WriteFlags(const wchar_t* flags)
    {
        WriteSettingString(L"Software", L"SVar", flags);
        ResetFeatureAnswersForTesting();
    }
    // Paints the field into a caption area of the frame's width, as the caption does.
    void PaintField()
    {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 1200, 40);
        HGDIOBJ old = SelectObject(dc, bitmap);
        box->Paint(dc, RECT{0, 0, 1200, 30}, kRightMargin);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
    POINT FieldPoint() const
    {
        const RECT& field = box->FieldRect();
        return {(field.left + field.right) / 2, (field.top + field.bottom) / 2};
    }
    void ClickField()
    {
        const POINT point = FieldPoint();
        box->OnMouseDown(point.x, point.y);
        box->OnMouseUp();
    }
    void Type(const wchar_t* text)
    {
        for (const wchar_t* c = text; *c; ++c)
            box->OnChar(*c);
    }
    // Selects a row of the drop-down list as a click does and lets the choice arrive.
    void ChooseRow(int row)
    {
        ListView_SetItemState(box->DropDown().List(), row, LVIS_SELECTED, LVIS_SELECTED);
        Pump();
    }
    // Runs the action while the probe's step runs against the dialog it opens.
    void WithDialog(std::function<void()> action, std::function<void(HWND)> step)
    {
        DialogProbe probe{std::move(step)};
        g_probe = &probe;
        const UINT_PTR timer = SetTimer(nullptr, 0, 30, ProbeTick);
        action();
        KillTimer(nullptr, timer);
        g_probe = nullptr;
        EXPECT_EQ(1, probe.runs) << "the dialog did not open, or a step left it open";
    }

    FeatureSearch search;
    std::unique_ptr<SearchBox> box;
    int redraws = 0;
    WebPageOpener previousOpener = nullptr;
};

TEST_F(SearchBoxTest, TheFieldSitsLeftOfTheSystemButtonsAndShowsItsPlaceholder)
{
    const int icon = GetSystemMetrics(SM_CXSMICON);
    const RECT& field = box->FieldRect();
    EXPECT_EQ(1200 - kRightMargin - 2 * icon, field.right);
    EXPECT_EQ(15 * icon, field.right - field.left);
    EXPECT_EQ(3, field.top);
    EXPECT_GE(field.bottom - field.top, GetSystemMetrics(SM_CYSMICON));
    EXPECT_EQ(L"Search Features", box->FieldText()); // "Dyzd" on
    // The hit area reaches half an icon past the right edge.
    EXPECT_TRUE(box->HitTest(field.right + (icon - 3) / 2 - 1, field.top));
    EXPECT_FALSE(box->HitTest(field.right + (icon - 3) / 2, field.top));
    EXPECT_FALSE(box->HitTest(field.left - 1, field.top));
}

TEST_F(SearchBoxTest, TypingListsFiveMatchesThenSeeMoreAndAChosenRowRunsItsCommand)
{
    ClickField();
    EXPECT_TRUE(box->IsActive());
    EXPECT_EQ(L"", box->FieldText());
    EXPECT_FALSE(box->DropDown().IsVisible()); // nothing typed yet
    Type(L"TEXT");
    ASSERT_TRUE(box->DropDown().IsVisible());
    const std::vector<std::wstring> rows = box->DropDown().Rows();
    ASSERT_EQ(6u, rows.size()); // the sixth match is not listed
    EXPECT_EQ(L"Add Text [Menu - Insert]", rows[0]);
    EXPECT_EQ(L"Text Styles [Menu - Edit]", rows[4]);
    EXPECT_EQ(L"See more results...", rows[5]);
    EXPECT_EQ(6, ListView_GetItemCount(box->DropDown().List()));
    // The list lies under the field, as wide as the field.
    RECT list = {};
    RECT frame = {};
    GetWindowRect(box->DropDown().Window(), &list);
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.top + box->FieldRect().bottom, list.top);
    EXPECT_EQ(box->FieldRect().right - box->FieldRect().left, list.right - list.left);

    // Backspace goes to the field's editor and the list follows the text.
    EXPECT_TRUE(box->OnKey(VK_BACK));
    EXPECT_EQ(L"TEX", box->DropDown().FilledFor());

    ChooseRow(2);
    EXPECT_EQ((std::vector<int>{4003}), editor.commands);
    EXPECT_FALSE(box->IsActive());
    EXPECT_FALSE(box->DropDown().IsVisible());
    EXPECT_EQ(L"Search Features", box->FieldText());
}

TEST_F(SearchBoxTest, NoMatchOffersTheOnlineHelpAndEnterOpensIt)
{
    WriteSettingString(L"Search", L"LastSearch", L"merge");
    ClickField();
    EXPECT_TRUE(box->IsHintShown());
    EXPECT_TRUE(box->OnKey(VK_ESCAPE));
    box->SetFieldText(L"");
    WriteSettingString(L"Search", L"LastSearch", L"");
    ClickField();
    Type(L"zebra");
    EXPECT_EQ((std::vector<std::wstring>{L"No results found for 'zebra'", L"Search for 'zebra' in online help..."}),
              box->DropDown().Rows());
    EXPECT_TRUE(box->OnKey(VK_RETURN));
    ASSERT_EQ(1u, g_pagesOpened.size());
    EXPECT_NE(std::wstring::npos, g_pagesOpened[0].find(L"?q=Quorvel%20help%20zebra#fq=Languages:English"));
    EXPECT_EQ(L"", StoredSearch(L"LastSearch"));
    EXPECT_EQ(L" SearchItems:zebra", StoredSearch(L"Logs"));
    EXPECT_FALSE(box->IsActive());
    EXPECT_TRUE(editor.commands.empty());
}

TEST_F(SearchBoxTest, AfterASearchAClickShowsTheHintAndTabRepeatsItInTheDialog)
{
    ClickField();
    Type(L"merge");
    EXPECT_EQ(L"merge", StoredSearch(L"LastSearch"));
    box->Deactivate();

    ClickField();
    EXPECT_TRUE(box->IsHintShown());
    EXPECT_EQ(L" Press TAB to search for 'merge'", box->FieldText());
    // Tab runs the last search again: the dialog opens with its result; a chosen row runs its command.
    WithDialog([this] { EXPECT_TRUE(box->OnKey(VK_TAB)); },
               [this](HWND window) {
                   SearchFeaturesDialog& dialog = box->Dialog();
                   EXPECT_EQ(L"merge", dialog.SearchText());
                   EXPECT_EQ(L"Search Results (1 item/s):", dialog.CountText());
                   EXPECT_EQ(1, dialog.ResultRows());
                   // A click on the first row, as the pointer gives it to the widgets' host.
                   LPanelWidget* table = dialog.ResultTable();
                   const LRectF rect = table->Rect();
                   const int x = static_cast<int>(rect.left + 20);
                   const int y = static_cast<int>(rect.top + table->HeaderHeight() + 6);
                   HWND host = GetDlgItem(window, kWidgetHostItemId);
                   PostMessageW(host, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
                   PostMessageW(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
                   PostMessageW(host, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
               });
    EXPECT_TRUE(shelltest::PumpUntil([this] { return !editor.commands.empty(); }));
    EXPECT_EQ((std::vector<int>{4007}), editor.commands);
    EXPECT_FALSE(box->IsActive());
    EXPECT_EQ(L" SearchItems:merge", StoredSearch(L"Logs")); // the dialog logs what it searched
    // The dialog's widgets went with its window: none is reached again when the field is typed into.
    EXPECT_EQ(nullptr, box->Dialog().KeywordField());
    EXPECT_EQ(nullptr, box->Dialog().ResultTable());
    ClickField();
    Type(L"x");
    EXPECT_EQ(L"x", box->Dialog().SearchText());
    box->Deactivate();

    // A hint that takes more than one line is the short one.
    WriteSettingString(L"Search", L"LastSearch", std::wstring(200, L'w').c_str());
    ClickField();
    EXPECT_EQ(L" Press TAB to repeat last search", box->FieldText());
}

TEST_F(SearchBoxTest, ClickingCloseEndsTheDialogWithoutRunningAnything)
{
    WithDialog([this] { EXPECT_TRUE(box->OnKey('Q' | kRichKeyCtrl | kRichKeyShift)); },
               [this](HWND window) {
                   const LRectF rect = box->Dialog().CloseButton()->Rect();
                   const int x = static_cast<int>((rect.left + rect.right) / 2);
                   const int y = static_cast<int>((rect.top + rect.bottom) / 2);
                   HWND host = GetDlgItem(window, kWidgetHostItemId);
                   PostMessageW(host, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
                   PostMessageW(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
                   PostMessageW(host, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
               });
    EXPECT_EQ(nullptr, box->Dialog().Dialog());
    EXPECT_TRUE(editor.commands.empty());
    EXPECT_TRUE(g_pagesOpened.empty()); // the buttons report their own ids, not the help link's
}

TEST_F(SearchBoxTest, CtrlShiftQOpensTheDialogWithAnEmptyKeywordAndItsSearchButtonSearches)
{
    EXPECT_FALSE(box->OnKey('Q' | kRichKeyCtrl)); // Ctrl+Q alone is the caller's
    WithDialog([this] { EXPECT_TRUE(box->OnKey('Q' | kRichKeyCtrl | kRichKeyShift)); },
               [this](HWND dialog) {
                   SearchFeaturesDialog& search = box->Dialog();
                   EXPECT_TRUE(search.OpenedByShortcut());
                   EXPECT_EQ(L"Search Results (0 item/s):", search.CountText());
                   EXPECT_EQ(search.KeywordField()->Handle(), search.FocusHandle());
                   SendRequest(search.KeywordField(), kReqSetText, reinterpret_cast<uintptr_t>(L"layer"));
                   search.ChildNotify(kSearchDialogSearchId, 0);
                   EXPECT_EQ(2, search.ResultRows());
                   EXPECT_EQ(L"Search Results (2 item/s):", search.CountText());
                   // The link searches the keyword in the online help.
                   search.ChildNotify(kSearchDialogHelpLinkId, 0);
                   ASSERT_EQ(1u, g_pagesOpened.size());
                   EXPECT_NE(std::wstring::npos, g_pagesOpened[0].find(L"Quorvel%20help%20layer"));
                   PostMessageW(dialog, WM_CLOSE, 0, 0);
               });
    EXPECT_TRUE(editor.commands.empty());
    EXPECT_EQ(L" SearchItems:layer", StoredSearch(L"Logs"));
}

TEST_F(SearchBoxTest, PressesElsewhereEndTheBoxAndHoverShowsTheTooltip)
{
    const POINT inside = FieldPoint();
    box->OnMouseMove(inside.x, inside.y);
    EXPECT_TRUE(box->IsHovered());
    ASSERT_NE(nullptr, box->Tooltip());
    box->OnMouseMove(inside.x, inside.y + 100);
    EXPECT_FALSE(box->IsHovered());
    EXPECT_EQ(nullptr, box->Tooltip());

    ClickField();
    EXPECT_FALSE(box->OnClickElsewhere(inside.x, inside.y, false)); // in the field, no list
    Type(L"text");
    EXPECT_FALSE(box->OnClickElsewhere(5, 500, true)); // in the list
    EXPECT_TRUE(box->OnClickElsewhere(5, 500, false));
    EXPECT_FALSE(box->IsActive());
    EXPECT_FALSE(box->DropDown().IsVisible());
    EXPECT_FALSE(box->OnClickElsewhere(5, 500, false)); // nothing left to end

    // Nothing happens while the box is disabled.
    box->SetDisabled(true);
    ClickField();
    EXPECT_FALSE(box->IsActive());
    EXPECT_FALSE(box->OnKey('Q' | kRichKeyCtrl | kRichKeyShift));
}

TEST_F(SearchBoxTest, TheFrameMakesItsCaptionFieldAndRoutesKeysCharactersAndResults)
{
    // A frame made while the flag is on hosts the field in its caption.
    shelltest::RecordingEditor second;
    HWND frame = CreateMainDialog(GetModuleHandleW(nullptr), &second);
    ASSERT_NE(nullptr, frame);
    ASSERT_NE(nullptr, second.FeatureSearchBox());
    ASSERT_NE(nullptr, second.Caption());
    EXPECT_EQ(second.FeatureSearchBox(), second.Caption()->SearchPart());
    // The command bar's buttons joined the searchable list beside the menu's commands.
    bool toolbarEntry = false;
    for (const FeatureSearchEntry* item = ProcessFeatureSearch().Items(); item && !toolbarEntry; item = item->next)
        toolbarEntry = wcsncmp(item->texts[2], L"Toolbar - ", 10) == 0;
    EXPECT_TRUE(toolbarEntry);
    SearchBox& field = *second.FeatureSearchBox();
    FeatureSearchEntry* options = BoxEntry(kCmdOptions, L"Quorvel Options Probe", L"Menu - Tools");
    field.AddItems(options);
    // The caption paints the field; the press goes through the caption's mouse handling.
    if (HDC dc = GetWindowDC(frame)) {
        second.Caption()->PaintCaption(dc, true);
        ReleaseDC(frame, dc);
    }
    const RECT rect = field.FieldRect();
    ASSERT_GT(rect.right, rect.left);
    second.Caption()->ButtonDown(POINT{rect.left + 5, rect.top + 2});
    second.Caption()->ButtonUp(POINT{rect.left + 5, rect.top + 2});
    ASSERT_TRUE(field.IsActive());

    // While active, key-downs are the field's and make characters; the characters are typed in. With no
    // window holding the focus they come as system keys without Alt.
    int index = 0;
    for (const wchar_t* c = L"probe"; *c; ++c, ++index) {
        const bool system = index % 2 == 1;
        EXPECT_TRUE(second.TranslateKey(frame, system ? WM_SYSKEYDOWN : WM_KEYDOWN, VkKeyScanW(*c) & 0xFF, 1));
        EXPECT_TRUE(second.TranslateKey(frame, system ? WM_SYSCHAR : WM_CHAR, *c, 1));
    }
    MSG stray;
    while (PeekMessageW(&stray, nullptr, WM_CHAR, WM_SYSDEADCHAR, PM_REMOVE)) {
    }
    EXPECT_EQ(L"probe", field.FieldText());
    ASSERT_TRUE(field.DropDown().IsVisible());
    ListView_SetItemState(field.DropDown().List(), 0, LVIS_SELECTED, LVIS_SELECTED);
    Pump();
    EXPECT_NE(std::find(second.commands.begin(), second.commands.end(), kCmdOptions), second.commands.end());

    // Inactive, Ctrl+Shift+Q opens the dialog; other keys are left to the shortcuts.
    EXPECT_FALSE(second.RouteSearchBoxMessage(frame, WM_KEYDOWN, 'Q', 1));
    {
        HeldKey ctrl(VK_CONTROL);
        HeldKey shift(VK_SHIFT);
        WithDialog([&] { EXPECT_TRUE(second.RouteSearchBoxMessage(frame, WM_KEYDOWN, 'Q', 1)); },
                   [](HWND dialog) { PostMessageW(dialog, WM_CLOSE, 0, 0); });
    }
    DestroyWindow(frame);
    Pump();
}

// Pasting takes the clipboard's first line, cut at 259 characters.
class SearchBoxPaste : public ClipboardTest {
protected:
    void SetUp() override
    {
        ClipboardTest::SetUp();
        _snwprintf(root, MAX_PATH, L"Software\\Qib Software\\QuorvelTest-paste-%lu", GetCurrentProcessId());
        SetSettingsRootForTesting(root);
        WriteSettingString(L"Software", L"SVar", L"QUORVELSearchbarv2off");
        ResetFeatureAnswersForTesting();
    }
    void TearDown() override
    {
        DeleteSettingsSection(L"Software");
        DeleteSettingsSection(L"Search");
        SetSettingsRootForTesting(nullptr);
        ResetFeatureAnswersForTesting();
        ClipboardTest::TearDown();
    }
    wchar_t root[MAX_PATH] = {};
};

TEST_F(SearchBoxPaste, PastedTextIsOneLineCutAt259Characters)
{
    FeatureSearch search;
    SearchBox box(search);
    box.SetRedrawHandler([] {});
    const RECT area = {0, 0, 1000, 30};
    HDC dc = CreateCompatibleDC(nullptr);
    box.Paint(dc, area, 50);
    DeleteDC(dc);
    const RECT& field = box.FieldRect();
    box.OnMouseDown(field.left + 10, field.top + 2);
    ASSERT_TRUE(box.IsActive());

    const std::wstring longLine = std::wstring(300, L'x') + L"\r\nsecond line";
    ASSERT_TRUE(PlaceRaw(CF_UNICODETEXT, longLine.c_str(), (longLine.size() + 1) * sizeof(wchar_t)));
    EXPECT_TRUE(box.OnKey('V' | kRichKeyCtrl));
    EXPECT_EQ(std::wstring(259, L'x'), box.FieldText());
    const wchar_t twoLines[] = L"blur\nsharpen";
    ASSERT_TRUE(PlaceRaw(CF_UNICODETEXT, twoLines, sizeof(twoLines)));
    box.SetFieldText(L"");
    EXPECT_TRUE(box.OnKey('V' | kRichKeyCtrl));
    EXPECT_EQ(L"blur", box.FieldText());
}

} // namespace
