// The Bezier and poly-line panels: the chosen element kind, the buttons that follow the tool's anchors,
// the removal carried out at the next load, and the notifications they send.
#include "panels/paths/BezierOptionsPanel.h"
#include "panels/paths/PolylineOptionsPanel.h"
#include "tools/paths/PolylineTool.h"

#include "testsupport/NotificationSink.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

class PathPanelNotices : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(nullptr, notices.Window()); }

    NotificationSink notices;
    HWND sink = notices.Window();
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
    ASSERT_EQ(1u, notices.notices.size());
    EXPECT_EQ(80, notices.notices[0].code);
    EXPECT_EQ(1u, notices.notices[0].wparam); // the pen: the fill swatch follows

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
    notices.notices.clear();
    panel.OnCommand(kBezierCreateButton, 0);
    ASSERT_EQ(1u, notices.notices.size());
    EXPECT_EQ(kNotifyFinishPath, notices.notices[0].code);
    EXPECT_STREQ(L"pen", reinterpret_cast<const wchar_t*>(notices.notices[0].lparam));
}

TEST_F(PathPanelNotices, RemovePointsClearsTheToolAtTheNextLoadAsOneStep)
{
    BezierOptionsPanel panel(sink);
    BezierTool tool(300, 300);
    ClickAt(tool, 20, 20);
    ClickAt(tool, 60, 20);
    const uint32_t steps = tool.undoList.GetCount();
    panel.OnCommand(kBezierRemoveButton, 0);
    ASSERT_EQ(1u, notices.notices.size());
    EXPECT_EQ(kNotifyReloadToolPanel, notices.notices[0].code);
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
    ASSERT_EQ(1u, notices.notices.size());
    EXPECT_EQ(kNotifyReloadToolPanel, notices.notices[0].code);
    panel.LoadFromTool(&tool);
    EXPECT_EQ(1, tool.insertMode);
    EXPECT_TRUE(panel.Buttons().createEnabled);
    panel.ClearInsertMode();
    panel.LoadFromTool(&tool);
    EXPECT_EQ(0, tool.insertMode);
    notices.notices.clear();
    panel.OnCommand(kPolylineCreateButton, 0);
    ASSERT_EQ(1u, notices.notices.size());
    EXPECT_EQ(kNotifyFinishPath, notices.notices[0].code);
    EXPECT_STREQ(L"polyline", reinterpret_cast<const wchar_t*>(notices.notices[0].lparam));
}

} // namespace
