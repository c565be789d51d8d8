#include "testsupport/DialogFixture.h"
#include "ui/panels/OptionPanelDock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class StackedPanel : public OptionPanel {
public:
    explicit StackedPanel(int id) : OptionPanel(id, L"Panel", 0)
    {
        SetHeaderHeight(20);
        SetContentHeight(80);
    }
    void PrepareContent() override { CreatePushButton(L"Go", 600); }
    void LayoutContent(int, int, int, int) override {}
};

class Host : public uitest::RecordingDialog {
public:
    void Listen(int code) { AddAppMessageHandler(code, Record, reinterpret_cast<uintptr_t>(this)); }
    std::vector<int> codes;

private:
    static INT_PTR Record(LWindow*, const LMessageParams*, LHandlerData* data)
    {
        reinterpret_cast<Host*>(data->context)->codes.push_back(static_cast<int>(data->key));
        return 1;
    }
};

struct DockFixture {
    DockFixture()
    {
        host.object.Listen(kDockRestored);
        created = dock.Create(host.handle);
        MoveWindow(dock.Handle(), 0, 0, 200, 400, TRUE);
        for (StackedPanel* panel : {&first, &second}) {
            dock.AppendPanel(panel);
            created = created && panel->Create(dock.Handle());
            panel->EnsureContent();
            panel->SetCollapsed(false);
        }
        dock.Relayout();
    }
    ~DockFixture()
    {
        first.EndFloating();
        second.EndFloating();
        DestroyWindow(dock.Handle());
    }
    int TopOf(OptionPanel& panel)
    {
        RECT rect = {};
        GetWindowRect(panel.Handle(), &rect);
        MapWindowPoints(nullptr, dock.Handle(), reinterpret_cast<POINT*>(&rect), 2);
        return rect.top;
    }
    bool RestoreShown() { return GetWindowLongW(dock.Item(kDockRestoreButton), GWL_STYLE) & WS_VISIBLE; }

    uitest::Demo<Host> host;
    OptionPanelDock dock;
    StackedPanel first{701};
    StackedPanel second{702};
    bool created = false;
};

} // namespace

TEST(OptionPanelDock, StacksDockedPanelsAtTheirHeights)
{
    DockFixture f;
    ASSERT_TRUE(f.created);
    EXPECT_EQ(&f.second, f.dock.FindPanel(702));
    EXPECT_EQ(0, f.TopOf(f.first));
    EXPECT_EQ(100, f.TopOf(f.second));
    EXPECT_EQ(200, f.dock.ContentHeight());
    EXPECT_FALSE(f.RestoreShown());
    EXPECT_FALSE(f.dock.IsEmpty());

    f.first.SetCollapsed(true);
    f.dock.Relayout();
    EXPECT_EQ(20, f.TopOf(f.second));
}

TEST(OptionPanelDock, HiddenPanelsLeaveOnlyRestore)
{
    DockFixture f;
    ASSERT_TRUE(f.created);
    f.first.Show(false);
    f.second.Show(false);
    f.dock.Relayout();
    EXPECT_TRUE(f.dock.IsEmpty());
    EXPECT_TRUE(f.RestoreShown());
}

TEST(OptionPanelDock, SingleExpansionAndRestore)
{
    DockFixture f;
    ASSERT_TRUE(f.created);
    f.dock.SetSingleExpansion(true);
    f.dock.ExpandOnly(702, false);
    EXPECT_TRUE(f.first.IsCollapsed());
    EXPECT_FALSE(f.second.IsCollapsed());

    ASSERT_TRUE(f.first.Float(f.host.handle, 300, 50, 200, 200));
    f.dock.Relayout();
    EXPECT_EQ(0, f.TopOf(f.second));
    SendMessageW(f.dock.Handle(), WM_COMMAND, kDockRestoreButton, 0);
    EXPECT_FALSE(f.first.IsFloating());
    EXPECT_EQ(f.dock.Handle(), GetParent(f.first.Handle()));
    ASSERT_EQ(1u, f.host.object.codes.size());
    EXPECT_EQ(kDockRestored, f.host.object.codes[0]);
    EXPECT_EQ(20, f.TopOf(f.second));
}
