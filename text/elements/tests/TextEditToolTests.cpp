// The text edit tool: the placeholder, typing, keys, input-method events, formats, box and editing
// modes, the bevel preview and the font colour tip.
#include "document/bases/ElementMultiSelectTool.h"
#include "graphics/LImageGraphics.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "targets/raster/RasterBevelEmboss.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextBevelPass.h"
#include "text/elements/TextEditTools.h"
#include "text/elements/tests/TextTestSupport.h"
#include "text/richtext/RichTextDocument.h"
#include "text/richtext/RichTextEditor.h"
#include "ui/window/LWindow.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const bool kGdiplusTextEditTool = RegisterGdiplusSession();

constexpr LColor kTypedBlue{0xFF0000, 255};

// Flags of these tests: the placeholder and the font colour tip on.
class TextEditToolTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        WriteSettingString(L"Software", L"SVar", L"QUORVELTxtplaceholdonHpcfE0xb");
        ResetFeatureAnswersForTesting();
        SetToolKeyStateForTesting(0, 0);
    }
    void TearDown() override
    {
        SetToolKeyStateForTesting(-1, -1);
        ResetFeatureAnswersForTesting();
        SettingsTestRoot::TearDown();
    }

    // A rich tool over a 300 x 200 box at (100, 100), Arial 20 in blue, at zoom 1: its frame band
    // reaches 38 units out of the box.
    std::unique_ptr<TextEditTool> MakeRichTool()
    {
        auto tool = std::make_unique<TextEditTool>(&m_element, TextEditTool::kRichMode, 0, 0);
        tool->SetBoundsAndScale(LRectF{100, 100, 400, 300}, 1.0f, 1.0f);
        tool->SetScale(1.0f);
        tool->ApplyTextFormat(L"Arial", 20, kTypedBlue, false, false, false, 0, 0);
        return tool;
    }

    // Paints the tool into an image, as the canvas does.
    static void Paint(TextEditTool& tool)
    {
        LImage image;
        image.Create(kPixelFormatBGRA32, 500, 400);
        ASSERT_TRUE(image.IsValid());
        LImageGraphics graphics(image);
        tool.PaintFrame(graphics);
    }

    RichTextElement m_element{RichTextProperties{}};

    static std::wstring Text(TextEditTool& tool)
    {
        std::wstring text;
        const uint32_t n = tool.document->Length();
        for (uint32_t i = 0; i < n; ++i)
            text += tool.document->text.text.Text()[i];
        return text;
    }

    static LColor ColourAt(TextEditTool& tool, uint32_t position)
    {
        TextCharFormat format;
        tool.document->GetCharFormatAt(position, format);
        return format.colour;
    }

    // A key as the canvas hands it over: the tool's answer.
    static bool Key(TextEditTool& tool, int key)
    {
        bool redraw = false;
        bool changed = false;
        return tool.OnKeyDown(key, redraw, changed);
    }
};

TEST_F(TextEditToolTest, TypingReplacesThePlaceholderInTheColourBefore)
{
    auto tool = MakeRichTool();
    Paint(*tool);
    ASSERT_TRUE(tool->placeholderShown);
    EXPECT_EQ(L"Enter text", Text(*tool));
    EXPECT_EQ(0x595959u, ColourAt(*tool, 0).colour);
    EXPECT_TRUE(tool->IsTextEmpty());
    // The panel sees the colour the text will have, not the grey.
    TextCharFormat shown;
    tool->GetCharFormat(shown);
    EXPECT_EQ(kTypedBlue, shown.colour);
    // The placeholder is never written into the element.
    RichTextProperties record;
    record.box = {100, 100, 400, 300};
    RichTextElement element(record);
    tool->WriteRunsToRecord(element, record, true);
    EXPECT_EQ(nullptr, record.runs);

    // While it is shown the caret keys and Delete leave it whole.
    for (int key : {VK_RIGHT, VK_END, VK_DELETE})
        EXPECT_TRUE(Key(*tool, key));
    EXPECT_EQ(L"Enter text", Text(*tool));

    EXPECT_TRUE(tool->OnChar(L'H'));
    EXPECT_FALSE(tool->placeholderShown);
    EXPECT_EQ(L"H", Text(*tool));
    EXPECT_EQ(kTypedBlue, ColourAt(*tool, 0));
    Paint(*tool);
    EXPECT_EQ(L"H", Text(*tool));
}

TEST_F(TextEditToolTest, AnInputMethodEventKeepsThePlaceholderAway)
{
    auto tool = MakeRichTool();
    ImeEventRecord start;
    start.kind = kImeEventStart;
    tool->OnImeEvent(start);
    Paint(*tool);
    EXPECT_FALSE(tool->placeholderShown);
    EXPECT_EQ(L"", Text(*tool));
}

TEST_F(TextEditToolTest, TheEnterThatEndsACompositionAddsNoLine)
{
    auto tool = MakeRichTool();
    ImeEventRecord event;
    event.kind = kImeEventStart;
    tool->OnImeEvent(event);
    event.kind = kImeEventUpdate;
    event.text = L"ka";
    event.cursor = 2;
    tool->OnImeEvent(event);
    EXPECT_EQ(L"ka", Text(*tool));
    event.kind = kImeEventEnd;
    event.text = L"\x304B";
    event.result = 1;
    tool->OnImeEvent(event);
    EXPECT_EQ(L"\x304B", Text(*tool));

    EXPECT_FALSE(Key(*tool, VK_RETURN));
    EXPECT_EQ(L"\x304B", Text(*tool));
    // The next Enter is typed.
    EXPECT_TRUE(Key(*tool, VK_RETURN));
    EXPECT_EQ(L"\x304B\n", Text(*tool));
}

TEST_F(TextEditToolTest, SpaceAsKeyAndAsCharacterGivesOneSpace)
{
    struct Case {
        const char* name;
        bool inputMethodUsed;
    };
    for (const Case& c : {Case{"keyboard", false}, Case{"after an input method", true}}) {
        SCOPED_TRACE(c.name);
        auto tool = MakeRichTool();
        tool->OnChar(L'a');
        if (c.inputMethodUsed) {
            ImeEventRecord start;
            start.kind = kImeEventStart;
            tool->OnImeEvent(start);
        }
        Key(*tool, VK_SPACE);
        EXPECT_TRUE(tool->OnChar(L' '));
        tool->OnChar(L'b');
        EXPECT_EQ(L"a b", Text(*tool));
    }
}

TEST_F(TextEditToolTest, BoldWithoutSelectionAffectsOnlyWhatIsTypedNext)
{
    auto bold = [](TextEditTool& tool, uint32_t position) {
        TextCharFormat format;
        tool.document->GetCharFormatAt(position, format);
        return format.bold != 0;
    };
    // An empty text takes the bold at once, so the first typed character is bold.
    auto empty = MakeRichTool();
    empty->SetBold(true);
    empty->OnChar(L'a');
    EXPECT_TRUE(bold(*empty, 0));

    auto text = MakeRichTool();
    text->PutText(L"abc");
    text->SetBold(true);
    EXPECT_FALSE(bold(*text, 0));
    EXPECT_FALSE(bold(*text, 2));
    text->OnChar(L'd');
    EXPECT_EQ(L"abcd", Text(*text));
    EXPECT_FALSE(bold(*text, 2));
    EXPECT_TRUE(bold(*text, 3));
}

TEST_F(TextEditToolTest, PutTextAndOpacityChangeOnlyWhatTheyShould)
{
    auto tool = MakeRichTool();
    tool->PutText(L"abcdef");
    tool->editor->anchor = 0;
    tool->editor->caret = 2;
    tool->PutText(L"xyz");
    EXPECT_EQ(L"xyz", Text(*tool));

    // Two colour runs, the selection over the end of one and the start of the other.
    tool->PutText(L"aaabbb");
    tool->document->SetRichTextRangeColor(LColor{0x0000FF, 255}, 3, 6);
    tool->editor->anchor = 2;
    tool->editor->caret = 4;
    tool->SetTextOpacity(100);
    const LColor expected[] = {{0xFF0000, 255}, {0xFF0000, 100}, {0x0000FF, 100}, {0x0000FF, 255}};
    const uint32_t positions[] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], ColourAt(*tool, positions[i])) << positions[i];

    std::unique_ptr<StyledText> copy(tool->CopyStyledText());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(6u, copy->Length());
}

TEST_F(TextEditToolTest, ColourAndOpacityReachTheCaretColourWhileThePlaceholderShows)
{
    auto tool = MakeRichTool();
    Paint(*tool);
    ASSERT_TRUE(tool->placeholderShown);
    // The caret's colour takes the colour with its alpha; the grey placeholder stays as it is.
    tool->SetTextColour(LColor{0x0000FF, 200});
    EXPECT_EQ((LColor{0x0000FF, 200}), tool->placeholderColor);
    EXPECT_EQ(0x595959u, ColourAt(*tool, 0).colour);
    tool->SetTextOpacity(90);
    EXPECT_EQ((LColor{0x0000FF, 90}), tool->placeholderColor);
    TextCharFormat shown;
    tool->GetCharFormat(shown);
    EXPECT_EQ((LColor{0x0000FF, 90}), shown.colour);
    // What is typed next has the caret's colour.
    EXPECT_TRUE(tool->OnChar(L'H'));
    EXPECT_EQ((LColor{0x0000FF, 90}), ColourAt(*tool, 0));

    // Without the placeholder a selection takes the colour, the text outside it keeps its own.
    tool->PutText(L"abcd");
    tool->editor->anchor = 1;
    tool->editor->caret = 3;
    tool->SetTextColour(LColor{0x00FF00, 255});
    EXPECT_EQ((LColor{0x00FF00, 255}), ColourAt(*tool, 1));
    EXPECT_EQ((LColor{0x00FF00, 255}), ColourAt(*tool, 2));
    EXPECT_NE((LColor{0x00FF00, 255}), ColourAt(*tool, 3));
}

TEST_F(TextEditToolTest, ArrowKeysMoveTheCaretWhileEditingAndTheBoxInBoxMode)
{
    auto tool = MakeRichTool();
    tool->PutText(L"abc");
    ASSERT_EQ(3u, tool->editor->caret);
    EXPECT_TRUE(Key(*tool, VK_LEFT));
    EXPECT_EQ(2u, tool->editor->caret);
    EXPECT_EQ(100.0f, tool->GetBounds().left);

    // A click on the frame body leaves editing; one inside the text area returns to it.
    bool redraw = false;
    bool changed = false;
    ASSERT_EQ(HandleMove, tool->HitTestText(80, 200));
    ASSERT_EQ(HandleTextArea, tool->HitTestText(250, 200));
    tool->OnMouseDown(80, 200, redraw, changed);
    tool->OnMouseUp(80, 200, redraw, changed);
    EXPECT_EQ(1, tool->boxMode);
    EXPECT_EQ(0, tool->editor->caretEnabled);
    EXPECT_TRUE(Key(*tool, VK_LEFT));
    EXPECT_EQ(99.0f, tool->GetBounds().left);
    EXPECT_EQ(99.0f, tool->editor->bounds.left);
    EXPECT_EQ(2u, tool->editor->caret);
    EXPECT_FALSE(tool->OnChar(L'x'));

    EXPECT_TRUE(tool->OnMouseDown(250, 200, redraw, changed));
    EXPECT_TRUE(tool->OnMouseUp(250, 200, redraw, changed));
    EXPECT_EQ(0, tool->boxMode);
    EXPECT_EQ(1, tool->editor->caretEnabled);
    EXPECT_TRUE(tool->OnChar(L'x'));
    EXPECT_EQ(4u, tool->document->Length());
}

TEST_F(TextEditToolTest, AStretchingResizeChangesTheScalesNotTheTextBox)
{
    auto tool = MakeRichTool();
    tool->resizeStretchesText = 1;
    bool redraw = false;
    bool changed = false;
    // The bottom-right handle dragged 300 units right and 200 down doubles the box.
    ASSERT_EQ(HandleBottomRight, tool->HitTestText(435, 335));
    ASSERT_TRUE(tool->OnMouseDown(435, 335, redraw, changed));
    tool->OnMouseMove(735, 535, redraw, changed, nullptr, nullptr, nullptr);
    tool->OnMouseUp(735, 535, redraw, changed);
    EXPECT_FLOAT_EQ(2.0f, tool->scaleX);
    EXPECT_FLOAT_EQ(2.0f, tool->scaleY);
    EXPECT_FLOAT_EQ(300.0f, tool->editor->bounds.Width());
    EXPECT_FLOAT_EQ(600.0f, tool->GetBounds().Width());
    float sx = 0;
    float sy = 0;
    EXPECT_FLOAT_EQ(300.0f, tool->GetBoundsAndScale(sx, sy).Width());
    EXPECT_FLOAT_EQ(2.0f, sx);
}

TEST_F(TextEditToolTest, AGroupResizeStretchesARichTextMemberAndAMoveDoesNot)
{
    // The text (100..400) and a plain member (500..600) side by side: the group box is 100..600.
    ElementMultiSelectTool multi;
    TextEditTool* text = MakeRichTool().release();
    multi.AddMember(text);
    auto* other = new Tool();
    other->SetBounds(LRectF{500, 100, 600, 300}, true);
    multi.AddMember(other);
    multi.SetScale(1.0f);
    bool redraw = false;
    bool changed = false;

    // The group's right edge dragged to twice the width: the text is stretched, its box stays.
    ASSERT_TRUE(multi.OnMouseDown(604, 200, redraw, changed));
    multi.OnMouseMove(1104, 200, redraw, changed, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(2.0f, text->scaleX) << "the scale follows the box during the drag";
    ASSERT_TRUE(multi.OnMouseUp(1104, 200, redraw, changed));
    EXPECT_FLOAT_EQ(600.0f, text->GetBounds().Width());
    EXPECT_FLOAT_EQ(2.0f, text->scaleX);
    EXPECT_FLOAT_EQ(1.0f, text->scaleY);
    EXPECT_FLOAT_EQ(300.0f, text->editor->bounds.Width());
    EXPECT_EQ(0, text->resizeStretchesText) << "the tool's own resize setting comes back";
    EXPECT_EQ(0, text->groupScaling);

    // A move of the group moves the text at its scale.
    const LRectF before = text->GetBounds();
    const float textLeft = text->editor->bounds.left;
    ASSERT_TRUE(multi.OnMouseDown(650, 200, redraw, changed));
    multi.OnMouseMove(660, 200, redraw, changed, nullptr, nullptr, nullptr);
    multi.OnMouseUp(660, 200, redraw, changed);
    EXPECT_FLOAT_EQ(before.left + 10.0f, text->GetBounds().left);
    EXPECT_FLOAT_EQ(2.0f, text->scaleX);
    EXPECT_FLOAT_EQ(300.0f, text->editor->bounds.Width());
    EXPECT_FLOAT_EQ(textLeft + 5.0f, text->editor->bounds.left) << "10 units at scale 2";
}

int g_tips = 0;

LRESULT CALLBACK TipOwnerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_APP_NOTIFY_BASE + 154)
        ++g_tips;
    return DefWindowProcW(window, message, wparam, lparam);
}

TEST_F(TextEditToolTest, LeavingANonEmptyTextShowsTheFontColourTipOnce)
{
    WNDCLASSW type = {};
    type.lpfnWndProc = TipOwnerProc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"QuorvelTextTipOwner";
    RegisterClassW(&type);
    HWND handle = CreateWindowExW(0, type.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, type.hInstance,
                                  nullptr);
    ASSERT_NE(nullptr, handle);
    LWindow owner;
    owner.SetHandle(handle);
    g_tips = 0;
    auto tool = MakeRichTool();
    tool->SetOwnerWindow(&owner);
    tool->EndEditing();
    EXPECT_EQ(0, g_tips); // an empty text says nothing
    tool->PutText(L"abc");
    tool->EndEditing();
    tool->EndEditing();
    EXPECT_EQ(1, g_tips);
    EXPECT_TRUE(ReadSettingBool(L"Settings", L"FontColorBubbleTip", false));
    tool.reset();
    owner.SetHandle(nullptr);
    DestroyWindow(handle);
}

// A bevel pass that marks the highlight with the silhouette's size.
int FakeBevel(LTaskContext*, LImage& silhouette, LImage& highlight, float, uint32_t)
{
    highlight.Create(kPixelFormatBGRA32, silhouette.format.width, silhouette.format.height);
    return highlight.IsValid() ? 0 : 2;
}

void WaitForPreview(TextEditTool& tool)
{
    const DWORD start = GetTickCount();
    while (tool.previewThread->IsRunning() && GetTickCount() - start < 10000)
        Sleep(5);
}

TEST_F(TextEditToolTest, ThePreviewExistsOnlyWithABevel)
{
    const TextBevelPass old = SetTextBevelPass(FakeBevel);
    auto tool = MakeRichTool();
    tool->PutText(L"abc");
    tool->StartPreview();
    EXPECT_EQ(nullptr, tool->previewThread);
    EXPECT_FALSE(tool->preview.IsValid());

    tool->SetBevelSize(4.0f);
    tool->StartPreview();
    ASSERT_NE(nullptr, tool->previewThread);
    WaitForPreview(*tool);
    ASSERT_TRUE(tool->preview.IsValid());
    // The box and the bevel's room on each side.
    EXPECT_EQ(308, tool->preview.format.width);
    EXPECT_EQ(208, tool->preview.format.height);

    // A second start keeps the first image for the canvas while the new one is made.
    tool->StartPreview();
    EXPECT_TRUE(tool->previousPreview.IsValid());
    WaitForPreview(*tool);

    tool->ClearBevelSize();
    tool->StartPreview();
    EXPECT_FALSE(tool->preview.IsValid());
    EXPECT_FALSE(tool->previousPreview.IsValid());
    SetTextBevelPass(old);
}

// The raster target's bevel highlight, as the program installs it.
int RasterBevel(LTaskContext* task, LImage& silhouette, LImage& highlight, float size, uint32_t light)
{
    BevelParams params;
    params.Init(&silhouette, &highlight, size, &light);
    return ApplyBevelEmboss(nullptr, task, &params);
}

TEST_F(TextEditToolTest, ThePreviewLightsTheEdgesOfTheTypedText)
{
    const TextBevelPass old = SetTextBevelPass(RasterBevel);
    auto tool = MakeRichTool();
    tool->PutText(L"WWW");
    tool->SetBevelSize(3.0f);
    tool->StartPreview();
    ASSERT_NE(nullptr, tool->previewThread);
    WaitForPreview(*tool);
    ASSERT_TRUE(tool->preview.IsValid());
    int lit = 0;
    for (int y = 0; y < tool->preview.format.height; ++y) {
        const uint8_t* row = tool->preview.GetPixels() + static_cast<size_t>(y) * tool->preview.rowStride0;
        for (int x = 0; x < tool->preview.format.width; ++x)
            lit += row[x * 4 + 3] > 0 ? 1 : 0;
    }
    EXPECT_GT(lit, 50);
    SetTextBevelPass(old);
}

} // namespace
