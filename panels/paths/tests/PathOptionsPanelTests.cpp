// The Bezier and poly-line panels: the chosen element kind, the buttons that follow the tool's anchors,
// the removal carried out at the next load, and the notifications they send.
#include "panels/paths/BezierOptionsPanel.h"
#include "panels/paths/PolylineOptionsPanel.h"
#include "tools/paths/PolylineTool.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

namespace {

// A message-only window that records the panels' notifications.
struct PanelNotice {
    int code;
    WPARAM wparam;
};
std::vector<PanelNotice> g_panelNotices;

LRESULT CALLBACK RecordPanelNotice(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message >= WM_APP_NOTIFY_BASE && message < WM_APP_NOTIFY_BASE + 1000) {
        g_panelNotices.push_back(PanelNotice{static_cast<int>(message - WM_APP_NOTIFY_BASE), wparam});
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

class PathPanelNotices : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW type = {};
        type.lpfnWndProc = RecordPanelNotice;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"PathPanelNoticeSink";
        RegisterClassW(&type);
        sink = CreateWindowW(L"PathPanelNoticeSink", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, sink);
        g_panelNotices.clear();
    }
    void TearDown() override { DestroyWindow(sink); }

    HWND sink = nullptr;
};

void ClickAt(BezierTool& tool, float x, float y)
{
    bool redraw = false, changed = false;
    tool.OnMouseMove(x, y, redraw, changed, nullptr, nullptr, nullptr);
    tool.OnMouseDown(x, y, redraw, changed);
    tool.OnMouseUp(x, y, redraw, changed);
}

TEST_F(PathPanelNotices, BezierPanelChoosesTheKindAndCreatesFromTwoAnchors)
{
    BezierOptionsPanel panel(sink);
    EXPECT_STREQ(L"pencil", panel.GetChosenKey());
    const wchar_t* keys[] = {L"pencil", L"pen", L"marker", L"brush", L"crayon", L"spray"};
    for (int i = 0; i < 6; ++i) {
        panel.ChooseKind(i);
        EXPECT_STREQ(keys[i], panel.ElementKind());
    }
    panel.ChooseKind(9); // outside the list: kept
    EXPECT_STREQ(L"spray", panel.GetChosenKey());
    panel.ChooseKind(1);
    panel.OnCommand(kBezierKindChanged, 0);
    ASSERT_EQ(1u, g_panelNotices.size());
    EXPECT_EQ(80, g_panelNotices[0].code);
    EXPECT_EQ(1u, g_panelNotices[0].wparam); // the pen: the fill swatch follows

    // "Create Element" needs two anchors, "Remove Points" one.
    BezierTool tool(300, 300);
    const struct {
        int clicks;
        bool create, remove;
    } states[] = {{0, false, false}, {1, false, true}, {2, true, true}};
    for (const auto& state : states) {
        tool.ClearPoints();
        for (int i = 0; i < state.clicks; ++i)
            ClickAt(tool, 20.0f + 40.0f * i, 20.0f);
        panel.LoadFromTool(&tool);
        EXPECT_EQ(state.create, panel.Buttons().createEnabled) << state.clicks;
        EXPECT_EQ(state.remove, panel.Buttons().removeEnabled) << state.clicks;
    }
    g_panelNotices.clear();
    panel.OnCommand(kBezierCreateButton, 0);
    ASSERT_EQ(1u, g_panelNotices.size());
    EXPECT_EQ(kNotifyFinishPath, g_panelNotices[0].code);
    EXPECT_STREQ(L"pen", reinterpret_cast<const wchar_t*>(g_panelNotices[0].wparam));
}

TEST_F(PathPanelNotices, RemovePointsClearsTheToolAtTheNextLoadAsOneStep)
{
    BezierOptionsPanel panel(sink);
    BezierTool tool(300, 300);
    ClickAt(tool, 20, 20);
    ClickAt(tool, 60, 20);
    const uint32_t steps = tool.undoList.GetCount();
    panel.OnCommand(kBezierRemoveButton, 0);
    ASSERT_EQ(1u, g_panelNotices.size());
    EXPECT_EQ(kNotifyReloadToolPanel, g_panelNotices[0].code);
    EXPECT_EQ(2u, tool.path.GetPointCount()); // nothing yet
    panel.LoadFromTool(&tool);
    EXPECT_EQ(0u, tool.path.GetPointCount());
    EXPECT_EQ(steps + 1, tool.undoList.GetCount());
    EXPECT_FALSE(panel.Buttons().removeEnabled);
    panel.LoadFromTool(&tool); // the removal was carried out once
    EXPECT_EQ(steps + 1, tool.undoList.GetCount());
    Tool plain(L"crop");
    panel.LoadFromTool(&plain); // not a path tool: nothing
}

TEST_F(PathPanelNotices, PolylinePanelHandsItsModeToTheToolAndCreatesPolylines)
{
    PolylineOptionsPanel panel(sink);
    PolylineTool tool(300, 300);
    ClickAt(tool, 20, 20);
    ClickAt(tool, 60, 20);
    panel.OnCommand(kPolylineEditMode, 0);
    EXPECT_TRUE(panel.InsertMode());
    panel.OnCommand(kPolylineEditMode, 0); // no change: no second notification
    ASSERT_EQ(1u, g_panelNotices.size());
    EXPECT_EQ(kNotifyReloadToolPanel, g_panelNotices[0].code);
    panel.LoadFromTool(&tool);
    EXPECT_EQ(1, tool.insertMode);
    EXPECT_TRUE(panel.Buttons().createEnabled);
    panel.ClearInsertMode();
    panel.LoadFromTool(&tool);
    EXPECT_EQ(0, tool.insertMode);
    g_panelNotices.clear();
    panel.OnCommand(kPolylineCreateButton, 0);
    ASSERT_EQ(1u, g_panelNotices.size());
    EXPECT_EQ(kNotifyFinishPath, g_panelNotices[0].code);
    EXPECT_STREQ(L"polyline", reinterpret_cast<const wchar_t*>(g_panelNotices[0].wparam));
}

} // namespace
