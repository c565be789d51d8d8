// The registry's path tools: choosing the key makes the tool current on the canvas, leaving it finishes
// the path (notification 59 with the kind) and ends the tool, and the first Select in the poly line's
// add/delete mode only leaves that mode.
#include "editor/canvas/CanvasView.h"
#include "editor/selection/SelectedElementSet.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/NotificationSink.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolRegistry.h"
#include "tools/paths/PathToolKinds.h"
#include "tools/paths/PolylineTool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const bool kGdiplusPathRegistry = RegisterGdiplusSession();

class PathToolRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, sink.Window());
        registry.SetNotifyWindow(sink.Window());
    }
    void TearDown() override
    {
        registry.SetNotifyWindow(nullptr);
        canvas.ClearTools();
    }
    // The kinds of the finished paths (notification 59), in order.
    std::vector<WPARAM> FinishedKinds() const
    {
        std::vector<WPARAM> kinds;
        for (const NotificationSink::Notice& notice : sink.notices)
            if (notice.code == kNotifyFinishPathTool)
                kinds.push_back(static_cast<WPARAM>(notice.lparam));
        return kinds;
    }
    BezierTool* PathTool() { return registry.ActivePathTool(); }
    void Click(float x, float y)
    {
        bool redraw = false, changed = false;
        PathTool()->OnMouseDown(x, y, redraw, changed);
        PathTool()->OnMouseUp(x, y, redraw, changed);
    }

    NotificationSink sink;
    SelectedElementSet selection;
    CanvasView canvas{&selection};
    ToolPanelHost host{0, 0};
    ToolRegistry registry{&canvas, &host, &selection, nullptr};
};

TEST_F(PathToolRegistry, ChoosingThePathKeysMakesTheirToolsAndLeavingFinishesThePath)
{
    registry.SelectToolByKey(L"beziertool");
    EXPECT_EQ(CanvasMode::ClickPath, canvas.DrawingMode());
    ASSERT_NE(nullptr, PathTool());
    EXPECT_EQ(kBezierToolKind, PathTool()->GetKind());
    EXPECT_EQ(PathTool(), canvas.CurrentTool());
    Click(10, 10);
    Click(60, 10);
    registry.SelectToolByKey(L"rectangle");
    ASSERT_EQ(1u, FinishedKinds().size());
    // Without the Bezier panel the kind is the pen's text.
    EXPECT_EQ(reinterpret_cast<WPARAM>(kPathToolKinds[kPathKindPen]), FinishedKinds()[0]);
    EXPECT_EQ(nullptr, canvas.CurrentTool()); // the tool went with its key
    EXPECT_EQ(CanvasMode::Box, canvas.DrawingMode());

    registry.SelectToolByKey(L"polyline");
    EXPECT_EQ(0u, selection.CountSelected()); // the path tools edit no element
    ASSERT_NE(nullptr, PathTool());
    EXPECT_EQ(kPolylineToolKind, PathTool()->GetKind());
    static_cast<PolylineTool*>(PathTool())->SetInsertMode(true);
    registry.SelectToolByKey(nullptr); // the first Select leaves the add/delete mode only
    EXPECT_STREQ(L"polyline", registry.CurrentKey());
    ASSERT_NE(nullptr, PathTool());
    EXPECT_EQ(0, PathTool()->insertMode);
    EXPECT_EQ(1u, FinishedKinds().size());
    registry.SelectToolByKey(nullptr); // the second leaves the tool
    EXPECT_STREQ(L"", registry.CurrentKey());
    EXPECT_EQ(nullptr, PathTool());
    ASSERT_EQ(2u, FinishedKinds().size());
    EXPECT_EQ(reinterpret_cast<WPARAM>(kPathToolKinds[kPathKindPen]), FinishedKinds()[1]);

    // A path tool that already went (a project switch took the canvas's tools) leaves no path to finish.
    registry.SelectToolByKey(L"beziertool");
    canvas.ClearTools();
    registry.SelectToolByKey(nullptr);
    EXPECT_STREQ(L"", registry.CurrentKey());
    EXPECT_EQ(2u, FinishedKinds().size());
}

TEST(PathToolElementKinds, KindTextsAreKnownByIdentityOnly)
{
    for (const wchar_t* kind : kPathToolKinds)
        EXPECT_TRUE(IsPathToolKind(kind));
    const wchar_t copy[] = L"pencil";
    EXPECT_FALSE(IsPathToolKind(copy));
    EXPECT_FALSE(IsPathToolKind(nullptr));
}

} // namespace
