#include "testsupport/DialogFixture.h"
#include "ui/panels/PanelStacking.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A panel that counts its deletions, so a test sees when its dock deleted it.
class CountedPanel : public OptionPanel {
public:
    CountedPanel(int id, int* deleted) : OptionPanel(id, L"Counted", 0), m_deleted(deleted)
    {
        SetHeaderHeight(20);
        SetContentHeight(50);
    }
    ~CountedPanel() override { ++*m_deleted; }
    void PrepareContent() override { CreatePushButton(L"Go", 600); }
    void LayoutContent(int, int, int, int) override {}

private:
    int* m_deleted;
};

class ColumnParent : public uitest::RecordingDialog {
public:
    void Listen(int code) { AddAppMessageHandler(code, Record, reinterpret_cast<uintptr_t>(this)); }
    std::vector<int> heard;

private:
    static INT_PTR Record(LWindow*, const LMessageParams* params, LHandlerData* data)
    {
        auto* parent = reinterpret_cast<ColumnParent*>(data->context);
        parent->heard.push_back(static_cast<int>(data->key));
        parent->heard.push_back(static_cast<int>(params->wparam));
        return 1;
    }
};

struct ColumnWindow {
    uitest::Demo<ColumnParent> parent;
    OptionPanelHost column{nullptr};
    int own = 0;
    int& deleted;

    explicit ColumnWindow(int* counter = nullptr) : deleted(counter ? *counter : own)
    {
        column.Create(parent.handle);
        MoveWindow(column.Handle(), 0, 0, 200, 500, TRUE);
    }
    ~ColumnWindow()
    {
        column.DestroyPanels();
        if (column.Handle())
            DestroyWindow(column.Handle());
    }
    CountedPanel* Add(int id)
    {
        auto* panel = new CountedPanel(id, &deleted);
        panel->SetCollapsed(false);
        if (!column.AddPanel(panel)) {
            delete panel;
            return nullptr;
        }
        return panel;
    }
};

int TopIn(HWND parent, HWND child)
{
    RECT rect = {};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect.top;
}

} // namespace

TEST(OptionPanelHost, PanelsAreAddedFoundShownAndHandedToTheDock)
{
    int deleted = 0;
    {
        ColumnWindow w(&deleted);
        CountedPanel* first = w.Add(4001);
        CountedPanel* second = w.Add(4002);
        CountedPanel* third = w.Add(4001); // a second panel of the same identifier
        ASSERT_TRUE(first && second && third);
        EXPECT_EQ(w.column.Dock().Handle(), GetParent(second->Handle()));
        EXPECT_EQ(0, w.column.IndexOfPanel(4001));
        EXPECT_EQ(1, w.column.IndexOfPanel(4002));
        EXPECT_EQ(-1, w.column.IndexOfPanel(4999));
        EXPECT_EQ(second, w.column.PanelAt(1));
        EXPECT_EQ(nullptr, w.column.PanelAt(3));
        EXPECT_EQ(nullptr, w.column.PanelAt(-1));

        // Hiding the first moves the second to the top.
        EXPECT_EQ(70, TopIn(w.column.Dock().Handle(), second->Handle()));
        EXPECT_TRUE(w.column.ShowPanelAt(0, false));
        EXPECT_FALSE(first->IsPanelVisible());
        EXPECT_EQ(0, TopIn(w.column.Dock().Handle(), second->Handle()));
        EXPECT_FALSE(w.column.ShowPanelAt(5, true));

        // A panel without a dock window is refused and stays the caller's.
        OptionPanelHost lone(nullptr);
        CountedPanel stray(4003, &deleted);
        EXPECT_FALSE(lone.AddPanel(&stray));
        EXPECT_FALSE(w.column.AddPanel(nullptr));

        // Destroyed panels are deleted with the dock, not before.
        w.column.DestroyPanels();
        EXPECT_EQ(nullptr, w.column.PanelAt(0));
        EXPECT_EQ(nullptr, second->Handle()); // its window is gone, the object is not
        DestroyWindow(w.column.Handle());
        EXPECT_EQ(0, deleted);
    }
    EXPECT_EQ(3 + 1, deleted); // the three panels and the stray one
}

TEST(OptionPanelHost, DockNotificationsGoOnToTheParent)
{
    ColumnWindow w;
    w.parent.object.Listen(kPanelCollapse);
    w.parent.object.Listen(kDockRestored);
    CountedPanel* panel = w.Add(4005);
    ASSERT_NE(nullptr, panel);
    SendMessageW(panel->Handle(), WM_APP_NOTIFY_BASE + kPanelCollapse, 0, 0); // the header's click
    SendMessageW(w.column.Dock().Handle(), WM_COMMAND, kDockRestoreButton, 0);
    const std::vector<int> expected = {kPanelCollapse, 4005, kDockRestored, 0};
    EXPECT_EQ(expected, w.parent.object.heard);
}

TEST(OptionPanelDock, SetPanelExpandedHighlightsUnlessTold)
{
    for (bool noHighlight : {false, true}) {
        ColumnWindow w;
        OptionPanelDock& dock = w.column.Dock();
        dock.SetNoHighlight(noHighlight);
        CountedPanel* a = w.Add(4010);
        CountedPanel* b = w.Add(4011);
        ASSERT_TRUE(a && b);

        dock.SetPanelExpanded(4010, false);
        EXPECT_TRUE(a->IsCollapsed());
        EXPECT_EQ(!noHighlight, a->IsHighlighted());
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(a->Handle(), 600)));
        EXPECT_EQ(20, TopIn(dock.Handle(), b->Handle()));

        dock.SetPanelExpanded(4011, true);
        EXPECT_FALSE(a->IsHighlighted());
        EXPECT_EQ(!noHighlight, b->IsHighlighted());
        dock.SetPanelExpanded(4010, true);
        EXPECT_FALSE(a->IsCollapsed());
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(a->Handle(), 600)));
        EXPECT_FALSE(b->IsCollapsed()); // not in single-expansion mode
    }
}

TEST(OptionPanelDock, SingleExpansionCollapsesTheOthers)
{
    ColumnWindow w;
    OptionPanelDock& dock = w.column.Dock();
    dock.SetSingleExpansion(true);
    CountedPanel* a = w.Add(4020);
    CountedPanel* b = w.Add(4021);
    ASSERT_TRUE(a && b);
    dock.SetPanelExpanded(4021, true);
    EXPECT_TRUE(a->IsCollapsed());
    EXPECT_FALSE(b->IsCollapsed());
}
