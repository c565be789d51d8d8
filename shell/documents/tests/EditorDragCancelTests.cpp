// Esc during a move on the editor frame: the element goes back to where the press found it, and the
// view, which left the element out while the drag's preview stood in for it, shows it again.
#include "shell/documents/tests/DocumentFrameFixture.h"

#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "editor/canvas/CanvasView.h"
#include "tools/ToolCommands.h"

#include <gtest/gtest.h>

using doctest::CountElements;

namespace {

class EditorDragCancelTest : public doctest::DocumentFrameTest {};

LRectF ElementBounds(const Element& element)
{
    LRectF bounds{};
    element.GetBounds(bounds);
    return bounds;
}

} // namespace

TEST_F(EditorDragCancelTest, EscDuringAMoveTakesTheElementBackAndShowsItAgain)
{
    ASSERT_TRUE(NewRenderedProject());
    ASSERT_TRUE(DrawRectangle(200, 150, 500, 400));
    Element* rectangle = CurrentLayer()->elements;
    ASSERT_NE(nullptr, rectangle);
    const LRectF before = ElementBounds(*rectangle);
    Command(kCmdSelectTool);
    CanvasView* canvas = editor.Canvas();
    const HWND view = canvas->Handle();

    // The press selects the rectangle and starts its move; the moves lay the view out without it.
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, AtPage(300, 250));
    for (int step = 1; step <= 4; ++step)
        PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(300.0f + step * 40, 250.0f + step * 30));
    ASSERT_TRUE(shelltest::PumpUntil([&] { return canvas->WantedLiveLayer() != nullptr; }))
            << "the drag never laid the view out without the moved element";

    // Esc takes the drag back before the release: the element is wanted in the view again.
    EXPECT_TRUE(editor.TranslateKey(view, WM_KEYDOWN, VK_ESCAPE, 0));
    EXPECT_EQ(nullptr, canvas->WantedLiveLayer());
    PostMessageW(view, WM_LBUTTONUP, 0, AtPage(460, 370));
    ASSERT_TRUE(Settled());

    const LRectF after = ElementBounds(*rectangle);
    EXPECT_FLOAT_EQ(before.left, after.left);
    EXPECT_FLOAT_EQ(before.top, after.top);
    EXPECT_FLOAT_EQ(before.right, after.right);
    EXPECT_FLOAT_EQ(before.bottom, after.bottom);
    EXPECT_EQ(1, CountElements(CurrentLayer()));
}
