#include "foundation/system/SystemInfo.h"
#include "testsupport/DialogFixture.h"
#include "ui/panels/OptionPanel.h"
#include "ui/panels/PanelStacking.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kPanelId = 700;
constexpr int kContentButton = 500;

class TestPanelOptionPanel : public OptionPanel {
public:
    TestPanelOptionPanel() : OptionPanel(kPanelId, L"Brush", 1) {}
    void PrepareContent() override
    {
        ++prepared;
        CreatePushButton(L"Apply", kContentButton);
    }
    void LayoutContent(int x, int y, int width, int height) override { content = {x, y, x + width, y + height}; }
    void DestroyContent() override { ++destroyed; }

    int prepared = 0;
    int destroyed = 0;
    RECT content = {};
};

// The window a column of panels sits in: it records the notifications the column passes on.
using RecordingParent = uitest::NotingDialog;

// A column (OptionPanelHost) in a recording window. Panels are made with new and added with the column's
// AddPanel; the column's DestroyPanels hands them to its dock, which deletes them.
struct ColumnFixture {
    uitest::Demo<RecordingParent> host;
    OptionPanelHost column{nullptr};

    ColumnFixture()
    {
        column.Create(host.handle);
        MoveWindow(column.Handle(), 0, 0, 300, 600, TRUE);
    }
    ~ColumnFixture()
    {
        column.DestroyPanels();
        if (column.Handle())
            DestroyWindow(column.Handle());
    }
};

bool AnswerWine()
{
    return true;
}
bool AnswerWindows()
{
    return false;
}

struct WineAnswer {
    explicit WineAnswer(bool wine) { SetWineAnswerForTesting(wine ? AnswerWine : AnswerWindows); }
    ~WineAnswer() { SetWineAnswerForTesting(nullptr); }
};

int ClientHeight(HWND window)
{
    RECT rect = {};
    GetClientRect(window, &rect);
    return rect.bottom - rect.top;
}

SIZE WindowSize(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace

TEST(OptionPanel, StartsCollapsedWithItsDefaults)
{
    TestPanelOptionPanel panel;
    EXPECT_TRUE(panel.IsCollapsed());
    EXPECT_TRUE(panel.IsCollapsible());
    EXPECT_TRUE(panel.IsDeletable());
    EXPECT_FALSE(panel.IsDockable());
    EXPECT_TRUE(panel.IsPanelVisible());
    EXPECT_STREQ(L"Collapse/Expand", panel.TooltipText(OptionPanelHeader::kCollapseButton));
    EXPECT_STREQ(L"Delete", panel.TooltipText(OptionPanelHeader::kDeleteButton));
    EXPECT_STREQ(L"Undock", panel.TooltipText(OptionPanelHeader::kDockButton));
    EXPECT_EQ(56, panel.Container().MinWidth());
    EXPECT_EQ(56, panel.Container().MinHeight());
}

TEST(OptionPanel, ContentSizeSetsTheFloatingMinimum)
{
    TestPanelOptionPanel panel;
    panel.SetContentSize(40, 40);
    EXPECT_EQ(56, panel.Container().MinWidth());
    EXPECT_EQ(96, panel.Container().MinHeight());
    panel.SetContentSize(300, 100);
    EXPECT_EQ(300, panel.Container().MinWidth());
    EXPECT_EQ(156, panel.Container().MinHeight());
}

TEST(OptionPanel, HeightFollowsTheCollapsedState)
{
    TestPanelOptionPanel panel;
    panel.SetHeaderHeight(24);
    panel.SetContentHeight(100);
    EXPECT_EQ(24, panel.GetHeight());
    panel.SetCollapsed(false);
    EXPECT_EQ(124, panel.GetHeight());
    panel.SetCollapsed(true);
    panel.SetCollapsible(false);
    EXPECT_FALSE(panel.IsCollapsed());
}

TEST(OptionPanel, UnderWineTheHostMakesTheContent)
{
    for (bool wine : {true, false}) {
        WineAnswer answer(wine);
        ColumnFixture f;
        auto* panel = new TestPanelOptionPanel;
        ASSERT_TRUE(panel->Create(f.host.handle));
        EXPECT_EQ(wine ? 0 : 1, panel->prepared) << wine;
        EXPECT_NE(nullptr, panel->Item(kPanelId));
        EXPECT_NE(nullptr, panel->Item(kPanelSeparatorTop));
        DestroyWindow(panel->Handle());

        ASSERT_TRUE(f.column.AddPanel(panel));
        EXPECT_NE(nullptr, panel->Item(kContentButton)) << wine;
        EXPECT_EQ(wine ? 1 : 2, panel->prepared);
        EXPECT_EQ(panel->GetHeight(), panel->Container().DefaultHeight());
        EXPECT_EQ(panel->DialogUnitsToPixelsX(200), panel->Container().DefaultWidth());
        DestroyWindow(panel->Handle());
        EXPECT_EQ(wine ? 1 : 2, panel->destroyed);
    }
}

TEST(OptionPanel, HeaderClicksReachTheParent)
{
    ColumnFixture f;
    RecordingParent& host = f.host.object;
    host.Listen(kPanelCollapse);
    host.Listen(kPanelDelete);
    host.Listen(kPanelUndock);
    auto* owned = new TestPanelOptionPanel;
    TestPanelOptionPanel& panel = *owned;
    panel.SetDockable(true);
    ASSERT_TRUE(f.column.AddPanel(owned));
    MoveWindow(panel.Handle(), 0, 0, 300, 200, TRUE);
    OptionPanelHeader& header = panel.Header();
    ASSERT_NE(nullptr, header.Handle());
    EXPECT_EQ(panel.HeaderHeight(), header.height);
    EXPECT_EQ(300, header.width);

    auto click = [&](OptionPanelHeader::Button button) {
        const RECT rect = header.ButtonRect(button);
        const int x = (rect.left + rect.right) / 2;
        header.OnLButtonDown(x, header.height / 2);
        header.OnLButtonUp(x, header.height / 2);
    };
    click(OptionPanelHeader::kCollapseButton);
    ASSERT_EQ(1u, host.notes.size());
    EXPECT_EQ(kPanelCollapse, host.notes[0].code);
    EXPECT_EQ(static_cast<WPARAM>(kPanelId), host.notes[0].wparam);
    EXPECT_EQ(0, host.notes[0].lparam); // expanded
    EXPECT_FALSE(panel.IsCollapsed());
    click(OptionPanelHeader::kCollapseButton);
    ASSERT_EQ(2u, host.notes.size());
    EXPECT_EQ(1, host.notes[1].lparam); // collapsed
    EXPECT_TRUE(panel.IsCollapsed());

    click(OptionPanelHeader::kDeleteButton);
    ASSERT_EQ(3u, host.notes.size());
    EXPECT_EQ(kPanelDelete, host.notes[2].code);
    EXPECT_EQ(reinterpret_cast<LPARAM>(&panel), host.notes[2].lparam);

    click(OptionPanelHeader::kDockButton);
    ASSERT_EQ(4u, host.notes.size());
    EXPECT_EQ(kPanelUndock, host.notes[3].code);
    EXPECT_LE(-19, panel.FloatingPosition().y);
    EXPECT_GE(0, panel.FloatingPosition().y);
    EXPECT_LE(600, panel.FloatingPosition().x);
}

TEST(OptionPanel, FloatingCollapseRestoresTheWindowHeight)
{
    uitest::Demo<RecordingParent> host;
    TestPanelOptionPanel panel;
    panel.SetHeaderHeight(20);
    ASSERT_TRUE(panel.Float(host.handle, 50, 50, 220, 300));
    HWND container = panel.Container().Handle();
    ASSERT_NE(nullptr, container);
    EXPECT_EQ(container, GetParent(panel.Handle()));
    EXPECT_EQ(1, panel.prepared);
    panel.SetCollapsed(false);
    const int expanded = ClientHeight(container);
    EXPECT_LT(100, expanded);
    panel.SetCollapsed(true);
    EXPECT_EQ(20, ClientHeight(container));
    panel.SetCollapsed(false);
    EXPECT_EQ(expanded, ClientHeight(container));

    panel.Show(false);
    EXPECT_FALSE(GetWindowLongW(container, GWL_STYLE) & WS_VISIBLE);
    panel.EndFloating();
    EXPECT_FALSE(IsWindow(container));
    EXPECT_FALSE(panel.IsFloating());
}

TEST(OptionPanel, GripNeverMakesTheWindowSmallerThanItsMinimum)
{
    uitest::Demo<RecordingParent> host;
    TestPanelOptionPanel panel;
    ASSERT_TRUE(panel.Float(host.handle, 50, 50, 220, 300));
    HWND container = panel.Container().Handle();
    OptionPanelSizeGrip& grip = panel.Container().Grip();
    ASSERT_NE(nullptr, grip.Handle());
    EXPECT_EQ(kPanelGripStrip, grip.height);

    grip.OnLButtonDown(5, 5);
    grip.OnMouseMove(5 - 1000, 5 - 1000);
    EXPECT_EQ(56, WindowSize(container).cx);
    EXPECT_EQ(56, WindowSize(container).cy);
    grip.OnLButtonUp(0, 0);

    panel.SetContentSize(150, 100);
    grip.OnLButtonDown(5, 5);
    grip.OnMouseMove(5, 5 + 40);
    EXPECT_EQ(150, WindowSize(container).cx);
    EXPECT_EQ(156, WindowSize(container).cy);
    grip.OnLButtonUp(0, 0);
    panel.EndFloating();
}

TEST(OptionPanel, ItemToggleKeepsOtherBits)
{
    uitest::Demo<> demo;
    HWND item = demo.object.Item(uitest::kCheck);
    SetWindowLongPtrW(item, GWLP_USERDATA, 0x40);
    SetItemToggled(&demo.object, uitest::kCheck, true);
    EXPECT_EQ(0x41, GetWindowLongPtrW(item, GWLP_USERDATA));
    EXPECT_TRUE(IsItemToggled(&demo.object, uitest::kCheck));
    SetItemToggled(&demo.object, uitest::kCheck, false);
    EXPECT_EQ(0x40, GetWindowLongPtrW(item, GWLP_USERDATA));
    SetItemToggled(&demo.object, 9999, true);
}
