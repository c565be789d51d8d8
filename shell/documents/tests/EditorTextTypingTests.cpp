// Typing into a text on the canvas: pasted text is laid out in its box, keys pressed on the frame reach
// the text edit tool as characters (letters that are tool shortcuts elsewhere type), and the typed text
// reaches the element once the typing rests.
#include "shell/documents/tests/DocumentFrameFixture.h"

#include "document/bases/Tool.h"
#include "foundation/system/Clipboard.h"
#include "foundation/text/LString.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextEditTools.h"
#include "text/richtext/RichTextDocument.h"
#include "text/richtext/RichTextEditor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring RecordText(const RichTextElement& element)
{
    std::wstring text;
    const RichTextProperties record = element.GetProperties();
    for (const TextRun* run = record.runs; run; run = run->next)
        text += run->text.Text();
    return text;
}

class EditorTextTypingTest : public doctest::DocumentFrameTest {
protected:
    // A key pressed on the canvas as the message loop offers it to the editor, then the messages it made.
    void Type(UINT key)
    {
        const HWND view = editor.Canvas()->Handle();
        const LPARAM lparam = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC) << 16) | 1;
        if (!editor.TranslateKey(view, WM_KEYDOWN, key, lparam))
            SendMessageW(view, WM_KEYDOWN, key, lparam);
        shelltest::Pump();
    }
};

TEST_F(EditorTextTypingTest, KeysTypeIntoTheTextAndReachTheElement)
{
    ASSERT_TRUE(NewRenderedProject());
    {
        ASSERT_TRUE(OpenClipboard(window));
        EmptyClipboard();
        ASSERT_TRUE(SetClipboardText(L"Hi"));
        CloseClipboard();
    }
    editor.Paste();
    Settled();
    auto* tool = dynamic_cast<TextEditTool*>(editor.Canvas()->CurrentTool());
    ASSERT_NE(nullptr, tool);
    auto* element = dynamic_cast<RichTextElement*>(tool->element);
    ASSERT_NE(nullptr, element);
    ASSERT_EQ(L"Hi", RecordText(*element));
    // The pasted text is laid out in its box, not at the page's corner.
    {
        const RichTextProperties pasted = element->GetProperties();
        ASSERT_NE(nullptr, pasted.runs);
        EXPECT_GE(pasted.runs->layoutRect.left, pasted.box.left);
        EXPECT_GE(pasted.runs->layoutRect.top, pasted.box.top);
        EXPECT_EQ(pasted.box.right, pasted.runs->layoutRect.right);
    }
    ASSERT_EQ(0, tool->boxMode);
    const std::wstring toolKey = editor.CurrentToolKey();

    Type(VK_END);
    EXPECT_EQ(2u, tool->editor->caret);
    // "S" and "L" choose tools while no text is edited; here they type.
    for (UINT key : {UINT('S'), UINT('L'), UINT(VK_SPACE), UINT('A')})
        Type(key);
    EXPECT_EQ(6u, tool->document->Length());
    EXPECT_EQ(toolKey, editor.CurrentToolKey());
    ASSERT_TRUE(shelltest::PumpUntil([&] { return RecordText(*element) == L"Hisl a"; }));
    Settled();
    EXPECT_EQ(L"Hisl a", RecordText(*element));

    // Backspace takes the last character back; Enter adds a line.
    Type(VK_BACK);
    Type(VK_RETURN);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return RecordText(*element).find(L'\n') != std::wstring::npos; }));
    EXPECT_EQ(0u, RecordText(*element).find(L"Hisl "));
    EXPECT_EQ(std::wstring::npos, RecordText(*element).find(L'a'));
}

TEST_F(EditorTextTypingTest, CopyCutAndDeleteTakeTheSelectedTextOfTheEditedText)
{
    ASSERT_TRUE(NewRenderedProject());
    {
        ASSERT_TRUE(OpenClipboard(window));
        EmptyClipboard();
        ASSERT_TRUE(SetClipboardText(L"Hello"));
        CloseClipboard();
    }
    editor.Paste();
    Settled();
    auto* tool = dynamic_cast<TextEditTool*>(editor.Canvas()->CurrentTool());
    ASSERT_NE(nullptr, tool);
    auto* element = dynamic_cast<RichTextElement*>(tool->element);
    ASSERT_NE(nullptr, element);
    ASSERT_EQ(0, tool->boxMode);
    const auto clipboardText = [] {
        LString text;
        return GetClipboardText(text) ? std::wstring(text.Text()) : std::wstring();
    };

    // Copy puts the selected characters on the clipboard and changes nothing.
    tool->editor->anchor = 0;
    tool->editor->caret = 2;
    ASSERT_TRUE(editor.Copy(false));
    EXPECT_EQ(L"He", clipboardText());
    EXPECT_EQ(5u, tool->document->Length());

    // Cut also removes them, and the element takes the change.
    tool->editor->anchor = 3;
    tool->editor->caret = 5;
    editor.Cut(false);
    EXPECT_EQ(L"lo", clipboardText());
    ASSERT_TRUE(shelltest::PumpUntil([&] { return RecordText(*element) == L"Hel"; }));

    // Delete removes the selection only; without one it removes nothing.
    tool->editor->anchor = 0;
    tool->editor->caret = 1;
    SendMessageW(window, WM_COMMAND, kCmdDelete, 0);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return RecordText(*element) == L"el"; }));
    SendMessageW(window, WM_COMMAND, kCmdDelete, 0);
    Settled();
    EXPECT_EQ(L"el", RecordText(*element));
    EXPECT_EQ(tool, editor.Canvas()->CurrentTool());
}

} // namespace
