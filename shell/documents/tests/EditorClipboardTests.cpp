// The element clipboard on the editor frame: one pasted element lands on its copy, several come back
// reversed as one step, foreign and unknown streams add nothing, bitmaps are placed in the visible area,
// Copy without a selection puts only a picture, and Cut removes nothing while another program holds
// the clipboard.
#include "shell/documents/tests/DocumentFrameFixture.h"

#include "document/bases/Tool.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/clipboard/ClipboardStreams.h"
#include "elements/RectangleElement.h"
#include "elements/images/ImageElement.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/system/Clipboard.h"
#include "imaging/interop/ClipboardSession.h"

#include <gtest/gtest.h>

#include <cstring>

using doctest::CountElements;

namespace {

LRectF BoundsOf(Element* element)
{
    auto* rectangle = dynamic_cast<RectangleElement*>(element);
    return rectangle ? rectangle->GetProperties().bounds : LRectF{-1, -1, -1, -1};
}

Element* LastElement(Layer* layer)
{
    Element* last = layer ? layer->elements : nullptr;
    while (last && last->next)
        last = last->next;
    return last;
}

class EditorClipboardTest : public doctest::DocumentFrameTest {
protected:
    // Places the bytes under "QuorvelElement" alone on the clipboard.
    bool PlaceElementBytes(const LBuffer& bytes)
    {
        ClipboardSession session;
        if (!session.Open(window))
            return false;
        session.EmptyOnce();
        const bool placed = session.SetData(bytes.data, bytes.size, kElementClipboardFormat);
        CloseClipboard();
        return placed;
    }
    bool ClipboardOffers(const wchar_t* format)
    {
        if (!OpenClipboard(window))
            return false;
        const bool offered = ClipboardHasFormat(format);
        CloseClipboard();
        return offered;
    }
    bool ClipboardOffersBitmap()
    {
        if (!OpenClipboard(window))
            return false;
        const bool offered = IsClipboardFormatAvailable(CF_DIBV5) != FALSE;
        CloseClipboard();
        return offered;
    }
};

} // namespace

TEST_F(EditorClipboardTest, OnePastedElementLandsOnItsCopy)
{
    ASSERT_TRUE(NewRenderedProject());
    ASSERT_TRUE(DrawRectangle(40, 40, 140, 100));
    Command(kCmdCopy);
    // The picture and the element stream together.
    EXPECT_TRUE(ClipboardOffersBitmap());
    ASSERT_TRUE(ClipboardOffers(kElementClipboardFormat));
    {
        ClipboardSession session;
        ASSERT_TRUE(session.Open(window));
        LBuffer bytes;
        ASSERT_TRUE(session.GetData(bytes, kElementClipboardFormat));
        CloseClipboard();
        ASSERT_GT(bytes.size, 64u);
        // "lsdf", version 1, kind 21, revision 0; then chunks 0, 2, 4 and 2006.
        EXPECT_EQ(0, std::memcmp(bytes.data, "lsdf\x01\x00\x15\x00\x00\x00\x00\x00", 12));
        EXPECT_EQ(bytes.data[12], 0);
        EXPECT_EQ(bytes.data[24], 2);
        EXPECT_EQ(bytes.data[36], 4);
        EXPECT_EQ(bytes.data[48] | bytes.data[49] << 8, 2006);
    }
    const uint32_t steps = CurrentProject()->history.GetCount();
    Command(kCmdPaste);
    ASSERT_EQ(CountElements(CurrentLayer()), 2);
    const LRectF original = BoundsOf(CurrentLayer()->elements);
    const LRectF pasted = BoundsOf(LastElement(CurrentLayer()));
    EXPECT_EQ(pasted.left, original.left);
    EXPECT_EQ(pasted.top, original.top);
    EXPECT_EQ(pasted.right, original.right);
    EXPECT_EQ(pasted.bottom, original.bottom);
    EXPECT_EQ(CurrentProject()->history.GetCount(), steps + 1);
    EXPECT_EQ(NewestStep(), L"Rectangle Creation");
    // The pasted element is the one selected.
    ASSERT_NE(editor.Canvas()->GetActiveTool(), nullptr);
    EXPECT_TRUE(editor.Canvas()->GetActiveTool()->IsForElement(LastElement(CurrentLayer())));
}

TEST_F(EditorClipboardTest, SeveralComeBackReversedAsOneStepAndUnknownKindsAddNothing)
{
    ASSERT_TRUE(NewRenderedProject());
    ASSERT_TRUE(DrawRectangle(20, 20, 60, 60));
    ASSERT_TRUE(DrawRectangle(100, 20, 160, 60));
    ASSERT_TRUE(DrawRectangle(200, 20, 260, 60));
    std::vector<Element*> stack;
    for (Element* element = CurrentLayer()->elements; element; element = element->next)
        stack.push_back(element);
    LBuffer bytes;
    ASSERT_TRUE(WriteElementClipboardStream(stack.data(), 3, bytes));
    ASSERT_TRUE(PlaceElementBytes(bytes));
    const uint32_t steps = CurrentProject()->history.GetCount();
    editor.Paste();
    Settled();
    ASSERT_EQ(CountElements(CurrentLayer()), 6);
    std::vector<Element*> after;
    for (Element* element = CurrentLayer()->elements; element; element = element->next)
        after.push_back(element);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BoundsOf(after[3 + i]).left, BoundsOf(stack[2 - i]).left) << i;
    EXPECT_EQ(CurrentProject()->history.GetCount(), steps + 1);
    EXPECT_EQ(NewestStep(), L"Add New Elements");
    EXPECT_EQ(editor.Selection().CountSelected(), 3u);

    // A stream whose element names a kind nobody knows: nothing, and no step.
    std::string unknown(reinterpret_cast<const char*>(bytes.data), bytes.size);
    const size_t key = unknown.find("rectangle");
    ASSERT_NE(key, std::string::npos);
    unknown.replace(key, 9, "rectangl?");
    LBuffer unknownBytes;
    ASSERT_TRUE(unknownBytes.CopyFrom(unknown.data(), static_cast<uint32_t>(unknown.size())));
    ASSERT_TRUE(PlaceElementBytes(unknownBytes));
    editor.Paste();
    Settled();
    EXPECT_EQ(CountElements(CurrentLayer()), 6);
    EXPECT_EQ(CurrentProject()->history.GetCount(), steps + 1);
}

TEST_F(EditorClipboardTest, BitmapsArePlacedInTheVisibleArea)
{
    ASSERT_TRUE(NewRenderedProject());
    const LRectF visible = editor.CanvasArea()->GetVisibleArea();
    const struct {
        int width, height;
        bool centred;
    } cases[] = {{200, 100, true}, {static_cast<int>(visible.right - visible.left) + 10, 50, false}};
    for (const auto& row : cases) {
        LImage picture;
        picture.Create(0, row.width, row.height);
        ASSERT_TRUE(picture.IsValid());
        std::memset(picture.GetPixels(), 0x80, picture.GetByteSize32());
        {
            ClipboardSession session;
            ASSERT_TRUE(session.Open(window));
            session.EmptyOnce();
            ASSERT_TRUE(session.SetImage(picture));
            CloseClipboard();
        }
        editor.Paste();
        Settled();
        auto* image = dynamic_cast<ImageElement*>(LastElement(CurrentLayer()));
        ASSERT_NE(image, nullptr);
        const ImageProperties record = image->GetProperties();
        EXPECT_EQ(record.width, static_cast<float>(row.width));
        const float x = row.centred ? visible.left + (visible.right - visible.left - row.width) * 0.5f : visible.left;
        const float y = row.centred ? visible.top + (visible.bottom - visible.top - row.height) * 0.5f : visible.top;
        EXPECT_NEAR(record.x, x, 0.01f) << row.width;
        EXPECT_NEAR(record.y, y, 0.01f) << row.width;
        EXPECT_EQ(NewestStep(), L"Image Creation");
    }
}

TEST_F(EditorClipboardTest, CopyWithNothingSelectedPutsOnlyTheProjectsPicture)
{
    ASSERT_TRUE(NewRenderedProject());
    ASSERT_EQ(editor.Canvas()->GetActiveTool(), nullptr);
    editor.Copy(false);
    Settled();
    EXPECT_FALSE(ClipboardOffers(kElementClipboardFormat));
    ClipboardSession session;
    ASSERT_TRUE(session.Open(window));
    LImage picture;
    ASSERT_TRUE(session.GetImage(picture));
    CloseClipboard();
    EXPECT_EQ(picture.format.width, CurrentProject()->width);
    EXPECT_EQ(picture.format.height, CurrentProject()->height);
    // The new project's ground is transparent: its pixels come out white.
    const uint8_t* pixel = picture.GetPixels();
    ASSERT_NE(pixel, nullptr);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 255);
}

TEST_F(EditorClipboardTest, CutRemovesOnlyOnceTheCopyIsOnTheClipboard)
{
    ASSERT_TRUE(NewRenderedProject());
    ASSERT_TRUE(DrawRectangle(40, 40, 140, 100));
    const uint32_t steps = CurrentProject()->history.GetCount();
    // Another program holds the clipboard open while Cut runs: nothing is removed.
    {
        doctest::ClipboardHolder holder;
        ASSERT_TRUE(holder.Take());
        editor.Cut(false);
        Settled();
    }
    EXPECT_EQ(CountElements(CurrentLayer()), 1);
    EXPECT_EQ(CurrentProject()->history.GetCount(), steps);

    // With the clipboard free the element goes, as one step, and is on the clipboard.
    editor.Cut(false);
    Settled();
    EXPECT_EQ(CountElements(CurrentLayer()), 0);
    EXPECT_EQ(NewestStep(), L"Rectangle Deletion");
    EXPECT_TRUE(ClipboardOffers(kElementClipboardFormat));
    editor.Paste();
    Settled();
    EXPECT_EQ(CountElements(CurrentLayer()), 1);
}
