#include "testsupport/DialogFixture.h"
#include "testsupport/SettingsTestRoot.h"

#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"
#include "ui/bars/LCustomizeToolbarDialog.h"
#include "ui/bars/LTabbedToolBar.h"
#include "ui/window/HelpTopics.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using uitest::Pump;

const ToolBarItemDecl kHome[] = {
        {2057, 0, L"Select", L"Select an area", 0, 0},
        {2063, 0, L"Ellipse", L"Draw ellipses", 0, 0},
        {0, 0, L"", L"", kDeclSeparator, 0},
        {2054, 0, L"Line", L"Draw lines", 0, 0},
        {2070, 0, L"NoTip", L"", 0, 0},
        {2071, 0, L"Secret", L"Hidden command", 0, 0},
};
const ToolBarItemDecl kView[] = {
        {2063, 0, L"Ellipse", L"Draw ellipses again", 0, 0},
        {2080, 0, L"Zoom", L"Zoom in", 0, 0},
};
const ToolBarTabDecl kTabs[] = {
        {3001, L"Home", kHome, 6},
        {3002, L"View", kView, 2},
        {0, nullptr, nullptr, 0},
};

// Runs the dialog modally; a timer acts on it inside the modal loop.
class ScriptedBar : public LTabbedToolBar {
public:
    std::function<void(LCustomizeToolbarDialog&)> script;
    bool result = false;

protected:
    bool RunCustomizeDialog(LCustomizeToolbarDialog& dialog, HWND parent) override
    {
        s_dialog = &dialog;
        s_script = &script;
        const UINT_PTR timer = SetTimer(nullptr, 0, 30, OnTimer);
        result = LTabbedToolBar::RunCustomizeDialog(dialog, parent);
        KillTimer(nullptr, timer);
        s_dialog = nullptr;
        return result;
    }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD)
    {
        if (!s_dialog || !s_dialog->Handle())
            return;
        KillTimer(nullptr, id);
        (*s_script)(*s_dialog);
    }
    static inline LCustomizeToolbarDialog* s_dialog = nullptr;
    static inline std::function<void(LCustomizeToolbarDialog&)>* s_script = nullptr;
};

class CustomizeToolbar : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        bar.BuildTabs(kTabs);
        bar.HideCommand(2071);
        bar.ApplyCustomItems();
    }
    std::vector<int> CustomRow()
    {
        std::vector<int> commands;
        for (const ToolBarItem& item : bar.Tab(0).items)
            commands.push_back(item.kind == kItemSeparator ? -1 : item.command);
        return commands;
    }
    std::wstring StoredItems()
    {
        LString text;
        ReadSettingLString(L"TabbedToolBar", L"Items", text);
        return text.Text();
    }
    ScriptedBar bar;
};

TEST_F(CustomizeToolbar, StoredItemsRebuildTheCustomRow)
{
    // Without a setting: "Customize", the right-align marker and the chevron.
    EXPECT_EQ((std::vector<int>{kCustomizeCommand, kRightAlignCommand, 0}), CustomRow());
    EXPECT_STREQ(L"Show or hide toolbar items", bar.Tab(0).items[0].tooltip);
    EXPECT_TRUE(bar.Tab(0).items[2].chevron);

    WriteSettingString(L"TabbedToolBar", L"Items", L"2057,2063,-1,2054,");
    bar.ApplyCustomItems();
    EXPECT_EQ((std::vector<int>{kCustomizeCommand, 2057, 2063, -1, 2054, kRightAlignCommand, 0}), CustomRow());
    EXPECT_STREQ(L"Ellipse", bar.Tab(0).items[2].label);

    // Unknown ids, text and empty pieces are skipped; a command that exists only hidden stays hidden.
    WriteSettingString(L"TabbedToolBar", L"Items", L"9999,abc,,2071,2080");
    bar.ApplyCustomItems();
    EXPECT_EQ((std::vector<int>{kCustomizeCommand, 2071, 2080, kRightAlignCommand, 0}), CustomRow());
    EXPECT_TRUE(bar.Tab(0).items[1].hidden);
    EXPECT_EQ(L"9999,abc,,2071,2080", StoredItems()); // the stored text stays as read
}

TEST_F(CustomizeToolbar, CandidatesAreCustomizableAndListedOnce)
{
    WriteSettingString(L"TabbedToolBar", L"Items", L"2063,");
    bar.ApplyCustomItems();
    std::vector<ToolBarItem> candidates, current;
    bar.CollectCustomizeItems(candidates, current);
    std::vector<int> ids;
    for (const ToolBarItem& item : candidates)
        ids.push_back(item.command);
    // No separator, no item without a tooltip, nothing hidden, nothing of the custom row's own.
    EXPECT_EQ((std::vector<int>{2057, 2063, 2054, 2080}), ids);
    EXPECT_STREQ(L"Draw ellipses", candidates[1].tooltip); // the first position in tab order
    ASSERT_EQ(2u, current.size());                         // "Customize" and the stored Ellipse
    EXPECT_EQ(kCustomizeCommand, current[0].command);
    EXPECT_EQ(2063, current[1].command);
}

void SetRowCheck(HWND list, int row, bool checked)
{
    LVITEMW item = {};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

std::wstring RowText(HWND list, int row, int column)
{
    wchar_t text[260] = {};
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 260;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

TEST_F(CustomizeToolbar, OkStoresTheCheckedCommandsInListOrder)
{
    WriteSettingString(L"TabbedToolBar", L"Items", L"2054,");
    bar.ApplyCustomItems();
    bar.Tab(1).items[0].shortcutKey = 'S';
    CopyToBufferW(bar.Tab(1).items[0].shortcutText, L"S", 260);
    std::vector<std::wstring> rows;
    std::vector<bool> checks;
    std::wstring title;
    bar.script = [&](LCustomizeToolbarDialog& dialog) {
        HWND list = dialog.Item(kCustomizeListId);
        wchar_t caption[64] = {};
        GetWindowTextW(dialog.Handle(), caption, 64);
        title = caption;
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            rows.push_back(RowText(list, i, 0) + L"|" + RowText(list, i, 1));
            checks.push_back(dialog.IsListItemChecked(kCustomizeListId, i));
        }
        SetRowCheck(list, 0, true);  // Select
        SetRowCheck(list, 2, false); // Line
        SetRowCheck(list, 3, true);  // Zoom
        PostMessageW(dialog.Handle(), WM_COMMAND, IDOK, 0);
    };
    EXPECT_TRUE(bar.Customize(nullptr));
    EXPECT_EQ(L"Customize Toolbar", title);
    EXPECT_EQ((std::vector<std::wstring>{L"Select|Select an area (S)", L"Ellipse|Draw ellipses", L"Line|Draw lines",
                                         L"Zoom|Zoom in"}),
              rows);
    EXPECT_EQ((std::vector<bool>{false, false, true, false}), checks);
    EXPECT_EQ(L"2057,2080,", StoredItems());
    EXPECT_EQ((std::vector<int>{kCustomizeCommand, 2057, 2080, kRightAlignCommand, 0}), CustomRow());
}

TEST_F(CustomizeToolbar, CancelAfterCheckingChangesNothingAndNothingChosenStoresEmpty)
{
    WriteSettingString(L"TabbedToolBar", L"Items", L"2054,");
    bar.ApplyCustomItems();
    bar.script = [](LCustomizeToolbarDialog& dialog) {
        SetRowCheck(dialog.Item(kCustomizeListId), 0, true);
        PostMessageW(dialog.Handle(), WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_FALSE(bar.Customize(nullptr));
    EXPECT_EQ(L"2054,", StoredItems());
    EXPECT_EQ((std::vector<int>{kCustomizeCommand, 2054, kRightAlignCommand, 0}), CustomRow());

    bar.script = [](LCustomizeToolbarDialog& dialog) {
        SetRowCheck(dialog.Item(kCustomizeListId), 2, false);
        PostMessageW(dialog.Handle(), WM_COMMAND, IDOK, 0);
    };
    EXPECT_TRUE(bar.Customize(nullptr));
    EXPECT_EQ(L"", StoredItems());
    EXPECT_EQ((std::vector<int>{kCustomizeCommand, kRightAlignCommand, 0}), CustomRow());
}

int g_article = 0;

TEST_F(CustomizeToolbar, ResizingKeepsTheListAboveTheButtonsAndHelpOpensTheArticle)
{
    struct Geometry {
        RECT list, ok, cancel, client;
    };
    std::vector<Geometry> seen;
    const LKnowledgeBaseOpener previous = InstallKnowledgeBaseOpener([](int article) { g_article = article; });
    bar.script = [&](LCustomizeToolbarDialog& dialog) {
        auto measure = [&]() {
            Geometry g;
            GetClientRect(dialog.Handle(), &g.client);
            GetWindowRect(dialog.Item(kCustomizeListId), &g.list);
            GetWindowRect(dialog.Item(IDOK), &g.ok);
            GetWindowRect(dialog.Item(IDCANCEL), &g.cancel);
            MapWindowPoints(nullptr, dialog.Handle(), reinterpret_cast<POINT*>(&g.cancel), 2);
            MapWindowPoints(nullptr, dialog.Handle(), reinterpret_cast<POINT*>(&g.list), 2);
            MapWindowPoints(nullptr, dialog.Handle(), reinterpret_cast<POINT*>(&g.ok), 2);
            seen.push_back(g);
        };
        measure();
        RECT window;
        GetWindowRect(dialog.Handle(), &window);
        SetWindowPos(dialog.Handle(), nullptr, 0, 0, window.right - window.left + 120, window.bottom - window.top + 90,
                     SWP_NOMOVE | SWP_NOZORDER);
        measure();
        dialog.ShowHelp();
        PostMessageW(dialog.Handle(), WM_COMMAND, IDCANCEL, 0);
    };
    bar.Customize(nullptr);
    InstallKnowledgeBaseOpener(previous);
    EXPECT_EQ(kCustomizeHelpArticle, g_article);
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(seen[0].client.right + 120, seen[1].client.right);
    for (const Geometry& g : seen) {
        EXPECT_GT(g.list.left, 0);
        EXPECT_GT(g.list.top, 0);
        EXPECT_NEAR(g.client.right - g.list.left, g.list.right, 1) << "equal margins left and right";
        EXPECT_LT(g.list.bottom, g.ok.top);
        EXPECT_GT(g.ok.bottom, g.client.bottom - 30);
        EXPECT_GT(g.cancel.right, g.client.right - 30); // Cancel is the rightmost button
        EXPECT_LT(g.ok.right, g.cancel.left);
    }
    EXPECT_EQ(seen[0].list.bottom + 90, seen[1].list.bottom);
}

} // namespace
