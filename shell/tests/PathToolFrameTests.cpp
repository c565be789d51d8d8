// The Bezier and poly-line tools on the editor frame: clicks build the tool's path, Undo and Redo take
// the tool's own steps first (named in the Undo caption) and leave the project alone, and a finished
// path becomes one element of its kind and one undo step (with its mirrored outline, or with a new
// layer for a hidden one).
#include "shell/tests/ToolFrameFixture.h"

#include "document/bases/Element.h"
#include "document/history/UndoAction.h"
#include "document/pathtools/BezierTool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "graphics/LGdipPath.h"
#include "tools/ToolRegistry.h"
#include "tools/paths/PathToolKinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PathToolFrame : public ToolFrameTest {
protected:
    // "Gkfa" off: Undo and Redo test their own states.
    void BeforeFrame() override { WriteSettingString(L"Software", L"SVar", L"Gkfm"); }

    void ClickAt(float x, float y)
    {
        const HWND view = editor.Canvas()->Handle();
        const LPARAM at = shelltest::CanvasPointAt(*editor.Canvas(), x, y);
        PostMessageW(view, WM_MOUSEMOVE, 0, at);
        PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(view, WM_LBUTTONUP, 0, at);
        shelltest::Pump();
    }
    uint32_t PathPoints() { return editor.CurrentPathTool() ? editor.CurrentPathTool()->path.GetPointCount() : 0; }
    // The main menu's entry of the command, without its shortcut.
    std::wstring MenuText(int command)
    {
        wchar_t text[300] = {};
        GetMenuStringW(editor.GetMenu(), static_cast<UINT>(command), text, 299, MF_BYCOMMAND);
        std::wstring caption = text;
        return caption.substr(0, caption.find(L'\t'));
    }
    Project* CurrentProject() { return editor.CurrentDocument()->currentProject; }
    Layer* CurrentLayer() { return editor.Selection().CurrentLayer(); }
    uint32_t ElementCount()
    {
        uint32_t count = 0;
        for (Element* element = CurrentLayer() ? CurrentLayer()->elements : nullptr; element; element = element->next)
            ++count;
        return count;
    }
};

} // namespace

TEST_F(PathToolFrame, BezierClicksUndoInsideTheToolThenBecomeAPencilStroke)
{
    SendMessageW(window, WM_COMMAND, kCmdBezierCurve, 0);
    EXPECT_STREQ(L"beziertool", editor.CurrentToolKey());
    EXPECT_EQ(CanvasMode::ClickPath, editor.Canvas()->DrawingMode());
    ASSERT_NE(nullptr, editor.CurrentPathTool());
    EXPECT_EQ(kBezierToolKind, editor.CurrentPathTool()->GetKind());
    ClickAt(40, 40);
    ClickAt(120, 60);
    ClickAt(200, 40);
    ASSERT_EQ(3u, PathPoints());
    editor.UpdateControls();
    EXPECT_EQ(L"Undo Bezier Widget Path Modifications", MenuText(kCmdUndo));

    // Undo and Redo stay inside the tool; the project has no step.
    SendMessageW(window, WM_COMMAND, kCmdUndo, 0);
    EXPECT_EQ(2u, PathPoints());
    SendMessageW(window, WM_COMMAND, kCmdRedo, 0);
    EXPECT_EQ(3u, PathPoints());
    EXPECT_EQ(0u, CurrentProject()->history.GetCount());

    // A kind text from anywhere but the path tools is refused.
    const std::wstring copied = L"pencil";
    SendMessageW(window, WM_APP + 200 + kNotifyFinishPathTool, 0, reinterpret_cast<LPARAM>(copied.c_str()));
    EXPECT_EQ(0u, ElementCount());
    // "Create Element" with the pencil.
    SendMessageW(window, WM_APP + 200 + kNotifyFinishPathTool, 0, reinterpret_cast<LPARAM>(kPathToolKinds[0]));
    ASSERT_EQ(1u, ElementCount());
    EXPECT_STREQ(L"pencil", CurrentLayer()->elements->GetTypeKey());
    EXPECT_EQ(1u, CurrentProject()->history.GetCount());
    EXPECT_STREQ(L"", editor.CurrentToolKey()); // the Select tool follows
    EXPECT_EQ(nullptr, editor.CurrentPathTool());
    SendMessageW(window, WM_COMMAND, kCmdUndo, 0);
    EXPECT_EQ(0u, ElementCount());
}

TEST_F(PathToolFrame, APolylineLeftForAnotherToolBecomesAPenAndUndoFallsThroughToTheProject)
{
    // A project step first: a rectangle.
    SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
    const HWND view = editor.Canvas()->Handle();
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, shelltest::CanvasPointAt(*editor.Canvas(), 300, 300));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, shelltest::CanvasPointAt(*editor.Canvas(), 360, 340));
    PostMessageW(view, WM_LBUTTONUP, 0, shelltest::CanvasPointAt(*editor.Canvas(), 360, 340));
    ASSERT_TRUE(shelltest::PumpUntil([this] { return ElementCount() == 1; }));

    SendMessageW(window, WM_COMMAND, kCmdPolyLine, 0);
    ASSERT_NE(nullptr, editor.CurrentPathTool());
    EXPECT_EQ(kPolylineToolKind, editor.CurrentPathTool()->GetKind());
    ClickAt(40, 40);
    SendMessageW(window, WM_COMMAND, kCmdUndo, 0); // the tool's own step
    EXPECT_EQ(0u, PathPoints());
    EXPECT_EQ(1u, ElementCount());
    // The tool's own state (here its add/delete mode) outlives the project's steps: the tool is set
    // aside while the project steps and given back, not made anew.
    editor.CurrentPathTool()->insertMode = 1;
    SendMessageW(window, WM_COMMAND, kCmdUndo, 0); // none left: the project's step
    EXPECT_EQ(0u, ElementCount());
    ASSERT_NE(nullptr, editor.CurrentPathTool()); // and the poly-line tool is current again
    EXPECT_STREQ(L"polyline", editor.CurrentToolKey());
    EXPECT_EQ(1, editor.CurrentPathTool()->insertMode);
    editor.RefreshCommandStates();
    SendMessageW(window, WM_COMMAND, kCmdRedo, 0); // Redo without steps of the tool's own: the project's
    EXPECT_EQ(1u, ElementCount());
    ASSERT_NE(nullptr, editor.CurrentPathTool());
    EXPECT_EQ(1, editor.CurrentPathTool()->insertMode);
    EXPECT_EQ(editor.Canvas()->CurrentTool(), editor.CurrentPathTool());
    editor.CurrentPathTool()->insertMode = 0;
    editor.RefreshCommandStates();
    SendMessageW(window, WM_COMMAND, kCmdUndo, 0);
    ASSERT_EQ(0u, ElementCount());

    ClickAt(40, 40);
    ClickAt(140, 90);
    SendMessageW(window, WM_COMMAND, kCmdSelectTool, 0); // Select: the path becomes a pen
    ASSERT_EQ(1u, ElementCount());
    EXPECT_STREQ(L"pen", CurrentLayer()->elements->GetTypeKey());
    EXPECT_STREQ(L"", editor.CurrentToolKey());
}

TEST_F(PathToolFrame, EveryPathKindBecomesItsOwnElementAsOneStep)
{
    const struct {
        const wchar_t* kind;
        const wchar_t* made;
    } kinds[] = {{kPathToolKinds[0], L"pencil"},
                 {kPathToolKinds[1], L"pen"},
                 {kPathToolKinds[2], L"marker"},
                 {kPathToolKinds[3], L"brush"},
                 {kPathToolKinds[4], L"crayon"},
                 {kPathToolKinds[5], L"spray"},
                 {kPathToolKinds[kPathKindPolyline], L"polyline"}};
    uint32_t count = 0;
    for (const auto& row : kinds) {
        SendMessageW(window, WM_COMMAND, kCmdBezierCurve, 0);
        ASSERT_NE(nullptr, editor.CurrentPathTool()) << row.made;
        ClickAt(40, 40);
        ClickAt(120, 90);
        ClickAt(200, 40);
        SendMessageW(window, WM_APP + 200 + kNotifyFinishPathTool, 0, reinterpret_cast<LPARAM>(row.kind));
        ASSERT_EQ(++count, ElementCount()) << row.made;
        Element* made = CurrentLayer()->elements;
        while (made->next)
            made = made->next;
        EXPECT_STREQ(row.made, made->GetTypeKey());
        // The clicked path is drawn as clicked: its box spans the three anchors.
        LRectF box;
        made->GetBounds(box);
        EXPECT_NEAR(40.0f, box.left, 12.0f) << row.made;
        EXPECT_NEAR(200.0f, box.right, 12.0f) << row.made;
        EXPECT_EQ(count, CurrentProject()->history.GetCount()) << row.made;
    }
}

TEST_F(PathToolFrame, AMirroredPathAndItsOutlineBecomeTwoElementsInOneStep)
{
    SendMessageW(window, WM_COMMAND, kCmdBezierCurve, 0);
    ClickAt(40, 40);
    ClickAt(120, 90);
    BezierTool* tool = editor.CurrentPathTool();
    ASSERT_NE(nullptr, tool);
    // A vertical centre guide at x = 300 mirrors the path; the tool keeps the mirrored outline.
    editor.Canvas()->SetMirrorAxis(2, 300.0f);
    tool->mirrorMode = 2;
    tool->mirrorAxis = 300.0f;
    tool->mirrorPath = new LGdipPath();
    tool->mirrorPath->AddLine(560.0f, 40.0f, 480.0f, 90.0f);
    SendMessageW(window, WM_APP + 200 + kNotifyFinishPathTool, 0,
                 reinterpret_cast<LPARAM>(kPathToolKinds[kPathKindPen]));
    ASSERT_EQ(2u, ElementCount());
    EXPECT_STREQ(L"pen", CurrentLayer()->elements->GetTypeKey());
    EXPECT_STREQ(L"pen", CurrentLayer()->elements->next->GetTypeKey());
    LRectF mirroredBox;
    EXPECT_GT(CurrentLayer()->elements->next->GetBounds(mirroredBox).left, 400.0f); // the mirrored one
    EXPECT_EQ(1u, CurrentProject()->history.GetCount());
    editor.UpdateControls();
    EXPECT_EQ(L"Undo Mirrored Bezier Element Creation", MenuText(kCmdUndo));
    // The tool's mirrored outline went with its path.
    ASSERT_NE(nullptr, editor.CurrentPathTool());
    EXPECT_FALSE(editor.CurrentPathTool()->mirrorPath && editor.CurrentPathTool()->mirrorPath->HasPoints());
    editor.Canvas()->SetMirrorAxis(0, 0.0f);
    SendMessageW(window, WM_COMMAND, kCmdUndo, 0);
    EXPECT_EQ(0u, ElementCount());
}

TEST_F(PathToolFrame, APathOnAHiddenLayerGoesToANewLayerInTheSameStep)
{
    Layer* hidden = CurrentLayer();
    ASSERT_NE(nullptr, hidden);
    hidden->visible = false;
    SendMessageW(window, WM_COMMAND, kCmdBezierCurve, 0);
    ClickAt(40, 40);
    ClickAt(120, 90);
    SendMessageW(window, WM_APP + 200 + kNotifyFinishPathTool, 0, reinterpret_cast<LPARAM>(kPathToolKinds[0]));
    ASSERT_NE(hidden, CurrentLayer());
    EXPECT_EQ(1u, ElementCount());
    EXPECT_EQ(nullptr, hidden->elements);
    EXPECT_EQ(1u, CurrentProject()->history.GetCount());
    editor.UpdateControls();
    EXPECT_EQ(L"Undo Create Element", MenuText(kCmdUndo));
}

TEST_F(PathToolFrame, APolylineMadeFromItsPanelIsSelected)
{
    SendMessageW(window, WM_COMMAND, kCmdPolyLine, 0);
    ClickAt(40, 40);
    ClickAt(140, 90);
    ClickAt(220, 40);
    SendMessageW(window, WM_APP + 200 + kNotifyFinishPathTool, 0,
                 reinterpret_cast<LPARAM>(kPathToolKinds[kPathKindPolyline]));
    ASSERT_EQ(1u, ElementCount());
    EXPECT_STREQ(L"polyline", CurrentLayer()->elements->GetTypeKey());
    ASSERT_NE(nullptr, editor.Canvas()->GetActiveTool());
    EXPECT_TRUE(editor.Canvas()->GetActiveTool()->IsForElement(CurrentLayer()->elements));
    EXPECT_STREQ(L"", editor.CurrentToolKey());
}
