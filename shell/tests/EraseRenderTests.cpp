// The eraser on the editor frame with the background render thread at work: strokes, shapes and
// erase drags in quick succession leave the renders whole and the erased pixels gone from them.
#include "shell/tests/ToolFrameFixture.h"

#include "document/project/Project.h"
#include "elements/RectangleElement.h"
#include "foundation/threads/LNullTaskContext.h"
#include "targets/raster/RasterTarget.h"
#include "testsupport/PixelTestSupport.h"

namespace {

// The current project drawn afresh by the document, as the render thread draws it.
bool RenderDocument(ProjectDocument& document, LImage& out)
{
    Project* project = document.currentProject;
    if (!project)
        return false;
    RasterTarget target(project->width, project->height);
    if (!target.GetImage()->IsValid())
        return false;
    target.GetImage()->Fill(project->background);
    LNullTaskContext task;
    int result = 0;
    document.RenderProject(&result, &task, &target, nullptr, false, true);
    return result == 0 && out.CopyFrom(*target.GetImage());
}

bool IsDark(uint32_t pixel)
{
    return (pixel & 0xFFu) < 0x80u && ((pixel >> 8) & 0xFFu) < 0x80u && ((pixel >> 16) & 0xFFu) < 0x80u;
}

} // namespace

// Pen stroke, eraser click, rectangle, erase drag across the rectangle, while renders run: an erased
// element drawn on its own translated tile leaves the render whole (the pixels kept from beneath it go
// back on the layer's target, not on the tile that has ended), and the erased part of the rectangle's
// outline is gone from the project's drawing.
TEST_F(ToolFrameTest, EraserDragsBetweenShapesWhileRenderingEraseTheOutline)
{
    Project* project = editor.CurrentDocument()->currentProject;
    for (int round = 0; round < 3; ++round) {
        const float top = 60.0f + 120.0f * static_cast<float>(round);
        // Each drag is handled before the next tool is chosen; the renders it starts run on.
        SendMessageW(window, WM_COMMAND, kCmdPenTool, 0);
        PostDrag({{40, top}, {120, top + 10}, {200, top + 20}});
        shelltest::Pump();
        SendMessageW(window, WM_COMMAND, kCmdEraser, 0);
        PostDrag({{300, top + 40}, {300, top + 40}});
        shelltest::Pump();
        SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
        PostDrag({{260, top}, {420, top + 80}});
        shelltest::Pump();
        SendMessageW(window, WM_COMMAND, kCmdEraser, 0);
        PostDrag({{230, top + 20}, {340, top + 20}, {450, top + 20}});
        shelltest::Pump();
    }
    ASSERT_TRUE(shelltest::PumpUntil(
            [this] { return editor.Canvas()->HandOffs().Count() == 0 && !editor.Cycle()->IsRenderRunning(); }));
    uint32_t rectangles = 0;
    for (const Element* element = CurrentLayer()->elements; element; element = element->next) {
        if (const auto* rectangle = dynamic_cast<const RectangleElement*>(element)) {
            ++rectangles;
            EXPECT_GE(rectangle->GetProperties().EraseMaskList::GetCount(), 1u);
        }
    }
    EXPECT_EQ(rectangles, 3u);

    LImage drawn;
    ASSERT_TRUE(RenderDocument(*editor.CurrentDocument(), drawn));
    ASSERT_EQ(drawn.format.width, project->width);
    // The left edge of the first rectangle: drawn below the erase line, gone on it.
    EXPECT_TRUE(IsDark(Pixel32At(drawn, 260, 110)) || IsDark(Pixel32At(drawn, 261, 110)));
    for (int x = 258; x <= 262; ++x)
        EXPECT_FALSE(IsDark(Pixel32At(drawn, x, 80))) << "x " << x;
}
