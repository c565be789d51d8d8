// The clipboard over an area selection on the editor frame: Copy takes the selected pixels cropped to
// the selection (the current layer's, or every layer's for Copy All Layers), transparent white outside
// it; Cut and Delete erase the area as one "Delete Selection" step, from every layer for Cut All Layers,
// and record nothing when no element lies under the area or the copy never reached the clipboard.
#include "shell/documents/tests/DocumentFrameFixture.h"

#include "shell/documents/tests/AreaSelectionStandIn.h"

#include "elements/images/ImageElement.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/interop/ClipboardSession.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;

uint32_t PixelAt(LImage& image, int x, int y)
{
    const uint8_t* pixels = image.GetPixels();
    return pixels ? *reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * image.rowStride0 + x * 4)
                  : 0xDEADBEEFu;
}

class EditorSelectionClipboardTest : public doctest::DocumentFrameTest {
protected:
    // The area selection becomes the canvas's active tool (the selected element lets go first).
    void SelectArea(const LRectF* area, bool ellipse = false)
    {
        editor.Canvas()->EndCurrentTool();
        editor.Canvas()->SetToolWidget(new doctest::RectangleAreaSelection(area, ellipse));
    }
    // One layer's picture at the canvas size, as the project draws it.
    bool LayerPicture(Layer* layer, LImage& out)
    {
        LNullTaskContext task;
        int result = 0;
        return CurrentProject()->RenderLayerImage(&result, &task, layer, out) == 0;
    }
    int ErasedElements()
    {
        int count = 0;
        for (Layer* layer = CurrentProject()->layers; layer; layer = layer->next)
            for (Element* element = layer->elements; element; element = element->next)
                count += element->HasEraseStrokes() ? 1 : 0;
        return count;
    }
    bool ClipboardPicture(LImage& out)
    {
        ClipboardSession session;
        if (!session.Open(window))
            return false;
        const bool read = session.GetImage(out);
        CloseClipboard();
        return read;
    }
    // The element's bounds grown by the margin, in whole pixels.
    static RECT Around(Element* element, LONG margin)
    {
        LRectF bounds{};
        element->GetBounds(bounds);
        return RECT{LONG(std::floor(bounds.left)) - margin, LONG(std::floor(bounds.top)) - margin,
                    LONG(std::ceil(bounds.right)) + margin, LONG(std::ceil(bounds.bottom)) + margin};
    }
    // The first drawn pixel along the middle row of the box.
    static bool FirstDrawn(LImage& image, const RECT& box, POINT& at)
    {
        at.y = (box.top + box.bottom) / 2;
        for (at.x = box.left; at.x < box.right; ++at.x)
            if (PixelAt(image, at.x, at.y) >> 24)
                return true;
        return false;
    }
    // Two layers: a rectangle on the first, another on the second, which is current.
    bool TwoLayers(Layer*& lower, Layer*& upper)
    {
        if (!NewRenderedProject() || !DrawRectangle(40, 40, 140, 100))
            return false;
        lower = CurrentLayer();
        editor.AddLayer(nullptr);
        upper = CurrentLayer();
        return upper != lower && DrawRectangle(150, 60, 220, 140);
    }
};

} // namespace

TEST_F(EditorSelectionClipboardTest, CopyTakesTheSelectedPixelsOfTheCurrentLayerOrOfEveryLayer)
{
    Layer* lower = nullptr;
    Layer* upper = nullptr;
    ASSERT_TRUE(TwoLayers(lower, upper));
    editor.Selection().SetCurrentLayerRaw(lower);
    LImage layer;
    ASSERT_TRUE(LayerPicture(lower, layer));
    const RECT a = Around(lower->elements, 0);
    POINT edge{};
    ASSERT_TRUE(FirstDrawn(layer, a, edge));
    // An ellipse 20 pixels around the lower rectangle's box: the box is the copy's size.
    const RECT box = Around(lower->elements, 20);
    const LRectF ellipse{float(box.left), float(box.top), float(box.right), float(box.bottom)};
    SelectArea(&ellipse, true);
    LImage copied;
    ASSERT_TRUE(editor.CopySelectionImage(copied, false));
    ASSERT_EQ(copied.format.width, box.right - box.left);
    ASSERT_EQ(copied.format.height, box.bottom - box.top);
    // Inside the ellipse the layer's pixels, the rectangle's drawn edge among them; the box's corners
    // lie outside it.
    const struct {
        LONG x, y;
        bool inside;
    } rows[] = {{edge.x, edge.y, true},
                {(a.left + a.right) / 2, (a.top + a.bottom) / 2, true},
                {box.left, box.top, false},
                {box.right - 1, box.bottom - 1, false},
                {box.left + 6, box.top + 6, false}};
    for (const auto& row : rows) {
        const uint32_t pixel = PixelAt(copied, row.x - box.left, row.y - box.top);
        EXPECT_EQ(pixel, row.inside ? PixelAt(layer, row.x, row.y) : kTransparentWhite) << row.x << "," << row.y;
    }
    EXPECT_NE(PixelAt(copied, edge.x - box.left, edge.y - box.top) >> 24, 0u);

    // Copy puts that picture on the clipboard as it is, without element data.
    ASSERT_TRUE(editor.Copy(false));
    LImage clip;
    ASSERT_TRUE(ClipboardPicture(clip));
    EXPECT_EQ(clip.format.width, box.right - box.left);
    EXPECT_EQ(PixelAt(clip, 0, 0) >> 24, 0u);

    // A box over both rectangles: the current (upper) layer alone lacks the lower rectangle's edge,
    // every layer's rendering has it.
    editor.Selection().SetCurrentLayerRaw(upper);
    const RECT b = Around(upper->elements, 10);
    const LRectF both{float(box.left), float(box.top), float(b.right), float(b.bottom)};
    SelectArea(&both);
    LImage current;
    LImage all;
    ASSERT_TRUE(editor.CopySelectionImage(current, false));
    ASSERT_TRUE(editor.CopySelectionImage(all, true));
    EXPECT_EQ(PixelAt(current, edge.x - box.left, edge.y - box.top) >> 24, 0u);
    EXPECT_NE(PixelAt(all, edge.x - box.left, edge.y - box.top) >> 24, 0u);

    // Without an outline there is nothing to copy, and the output stays as it was.
    SelectArea(nullptr);
    EXPECT_FALSE(editor.CopySelectionImage(all, true));
    EXPECT_EQ(all.format.width, b.right - box.left);
    EXPECT_FALSE(editor.Copy(false));
}

TEST_F(EditorSelectionClipboardTest, CutAndDeleteEraseTheAreaAsOneStep)
{
    Layer* lower = nullptr;
    Layer* upper = nullptr;
    ASSERT_TRUE(TwoLayers(lower, upper));
    const RECT a = Around(lower->elements, 10);
    const RECT b = Around(upper->elements, 10);
    const LRectF both{float(a.left), float(a.top), float(b.right), float(b.bottom)};
    LImage drawn;
    POINT edge{};
    ASSERT_TRUE(LayerPicture(lower, drawn));
    ASSERT_TRUE(FirstDrawn(drawn, a, edge));
    const uint32_t steps = CurrentProject()->history.GetCount();

    // Cut All Layers: the copy reaches the clipboard, then both layers lose the area in one step.
    SelectArea(&both);
    editor.Cut(true);
    Settled();
    EXPECT_EQ(ErasedElements(), 2);
    EXPECT_EQ(CurrentProject()->history.GetCount(), steps + 1);
    EXPECT_EQ(NewestStep(), L"Delete Selection");
    LImage picture;
    ASSERT_TRUE(ClipboardPicture(picture));
    EXPECT_EQ(picture.format.width, b.right - a.left);
    // The erased rectangle draws nothing inside the area any more.
    LImage erased;
    ASSERT_TRUE(LayerPicture(lower, erased));
    EXPECT_EQ(PixelAt(erased, edge.x, edge.y) >> 24, 0u);
    editor.CurrentDocument()->Undo();
    Settled();
    EXPECT_EQ(ErasedElements(), 0);

    // Plain Cut and Delete take the current layer only.
    SelectArea(&both);
    editor.Cut(false);
    Settled();
    EXPECT_EQ(ErasedElements(), 1);
    EXPECT_TRUE(upper->elements->HasEraseStrokes());
    editor.CurrentDocument()->Undo();
    Settled();
    SelectArea(&both);
    editor.DeleteElements();
    Settled();
    EXPECT_TRUE(upper->elements->HasEraseStrokes());
    EXPECT_FALSE(lower->elements->HasEraseStrokes());
    EXPECT_EQ(NewestStep(), L"Delete Selection");
}

TEST_F(EditorSelectionClipboardTest, NothingIsErasedOrRecordedWhenNothingLiesUnderTheArea)
{
    ASSERT_TRUE(NewRenderedProject());
    ASSERT_TRUE(DrawRectangle(40, 40, 140, 100));
    const uint32_t steps = CurrentProject()->history.GetCount();
    // An area away from the rectangle, and no area at all.
    const RECT r = Around(CurrentLayer()->elements, 0);
    const LRectF away{float(r.right + 20), float(r.bottom + 20), float(r.right + 60), float(r.bottom + 50)};
    SelectArea(&away);
    EXPECT_FALSE(editor.DeleteSelection(false));
    SelectArea(nullptr);
    editor.DeleteElements();
    Settled();
    EXPECT_EQ(CurrentProject()->history.GetCount(), steps);

    // Cut while another program holds the clipboard erases nothing.
    const LRectF over{float(r.left - 10), float(r.top - 10), float(r.right + 10), float(r.bottom + 10)};
    SelectArea(&over);
    {
        doctest::ClipboardHolder holder;
        ASSERT_TRUE(holder.Take());
        editor.Cut(false);
    }
    Settled();
    EXPECT_EQ(ErasedElements(), 0);
    EXPECT_EQ(CurrentProject()->history.GetCount(), steps);
}

TEST_F(EditorSelectionClipboardTest, AnImageLosesTheErasedAreaAsOneStep)
{
    ASSERT_TRUE(NewRenderedProject());
    LImage opaque;
    opaque.Create(0, 200, 100);
    ASSERT_EQ(opaque.Fill(0xFF3366CCu), 0);
    editor.PastePicture(opaque);
    Settled();
    ASSERT_EQ(doctest::CountElements(CurrentLayer()), 1);
    ImageProperties record = dynamic_cast<ImageElement*>(CurrentLayer()->elements)->GetProperties();
    const int left = static_cast<int>(record.x);
    const int top = static_cast<int>(record.y);
    const uint32_t steps = CurrentProject()->history.GetCount();
    const LRectF area{record.x + 50, record.y + 20, record.x + 150, record.y + 80};
    SelectArea(&area);
    ASSERT_TRUE(editor.DeleteSelection(false));
    Settled();
    EXPECT_EQ(CurrentProject()->history.GetCount(), steps + 1);
    EXPECT_EQ(NewestStep(), L"Delete Selection");
    LImage picture;
    ASSERT_TRUE(LayerPicture(CurrentLayer(), picture));
    EXPECT_EQ(PixelAt(picture, left + 100, top + 50) >> 24, 0u);
    EXPECT_EQ(PixelAt(picture, left + 20, top + 50), 0xFF3366CCu);
}
