#include "testsupport/ClipboardTestSupport.h"
#include "testsupport/GdiplusSession.h"

#include "foundation/system/Clipboard.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"
#include "text/richtext/RichTextEditor.h"
#include "ui/controls/CaretBlinkTimer.h"
#include "ui/window/LWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const bool kGdiplusRichTextEditor = RegisterGdiplusSession();

constexpr int32_t kChangeCode = 10;
constexpr int32_t kTextCode = 11;

// A window that records the editor's notifications, with an LWindow over it as the editor's owner.
class NotificationOwner {
public:
    NotificationOwner()
    {
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = Proc;
            wc.lpszClassName = L"RichTextEditorTestOwner";
            RegisterClassW(&wc);
            registered = true;
        }
        window = CreateWindowExW(0, L"RichTextEditorTestOwner", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        owner.SetHandle(window);
    }
    ~NotificationOwner()
    {
        owner.SetHandle(nullptr);
        DestroyWindow(window);
    }
    void Attach(RichTextEditor& editor)
    {
        editor.owner = &owner;
        editor.changeCode = kChangeCode;
        editor.textChangedCode = kTextCode;
    }

    HWND window = nullptr;
    LWindow owner;
    std::vector<int> codes;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
    {
        auto* self = reinterpret_cast<NotificationOwner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message >= WM_APP + 200 && message < WM_APP + 300) {
            self->codes.push_back(static_cast<int>(message - WM_APP - 200));
            return 0;
        }
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
};

class RichTextEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kGdiplusRichTextEditor);
        doc.horizontalAlign = 0;
        doc.verticalAlign = 0;
        editor.bounds = LRectF{0.0f, 0.0f, 400.0f, 300.0f};
    }
    void Type(const wchar_t* text)
    {
        for (const wchar_t* c = text; *c; ++c) {
            const wchar_t one[2] = {*c, 0};
            if (*c == L'\n')
                editor.OnKey(VK_RETURN);
            else
                editor.OnChar(one);
        }
    }
    std::wstring Text() const { return doc.text.GetText(); }

    RichTextDocument doc;
    RichTextEditor editor{&doc};
};

TEST_F(RichTextEditorTest, EnterTabAndBackspace)
{
    NotificationOwner owner;
    owner.Attach(editor);
    Type(L"ab");
    EXPECT_TRUE(editor.OnKey(VK_RETURN));
    EXPECT_EQ(Text(), L"ab\n");
    owner.codes.clear();
    EXPECT_TRUE(editor.OnKey(VK_TAB));
    EXPECT_EQ(Text(), L"ab\n     ");
    EXPECT_EQ(owner.codes, (std::vector<int>{11, 10, 11, 10, 11, 10, 11, 10, 11, 10}));
    editor.SetCaret(0);
    EXPECT_EQ(editor.DeleteSelectionOrChar(true), 0u);
    EXPECT_EQ(editor.DeleteSelectionOrChar(false), 1u);
    EXPECT_EQ(Text(), L"b\n     ");
    // Control characters typed as characters are ignored.
    editor.OnChar(L"\t");
    EXPECT_EQ(Text(), L"b\n     ");
}

TEST_F(RichTextEditorTest, ShiftArrowsSelectAndArrowsDropTheSelection)
{
    Type(L"abcdefgh");
    editor.SetCaret(5);
    EXPECT_TRUE(editor.OnKey(VK_LEFT | kRichKeyShift));
    EXPECT_EQ(editor.anchor, 5);
    EXPECT_EQ(editor.caret, 4u);
    EXPECT_TRUE(editor.OnKey(VK_LEFT));
    EXPECT_EQ(editor.anchor, -1);
    EXPECT_EQ(editor.caret, 3u);
    EXPECT_TRUE(editor.OnKey(VK_HOME | kRichKeyCtrl | kRichKeyShift));
    uint32_t start = 0;
    uint32_t end = 0;
    editor.GetSelection(start, end);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
    EXPECT_TRUE(editor.OnKey(VK_DELETE));
    EXPECT_EQ(Text(), L"defgh");
    EXPECT_TRUE(editor.OnKey('A' | kRichKeyCtrl));
    editor.OnChar(L"z");
    EXPECT_EQ(Text(), L"z");
    // A surrogate pair moves as one character.
    editor.OnChar(L"\xD83D\xDE00");
    EXPECT_EQ(editor.caret, 3u);
    editor.OnKey(VK_LEFT);
    EXPECT_EQ(editor.caret, 1u);
}

TEST_F(RichTextEditorTest, UnhandledKeysAndCutWithoutSelection)
{
    Type(L"abc");
    EXPECT_FALSE(editor.OnKey(VK_UP | kRichKeyCtrl));
    EXPECT_FALSE(editor.OnKey(VK_DOWN | kRichKeyCtrl));
    EXPECT_FALSE(editor.OnKey(VK_F5));
    EXPECT_FALSE(editor.OnKey(VK_SPACE)); // the space comes as a character
    EXPECT_TRUE(editor.OnKey('X' | kRichKeyCtrl));
    EXPECT_EQ(Text(), L"abc");
}

TEST_F(RichTextEditorTest, WordMoves)
{
    Type(L"Hello big world");
    editor.SetCaret(0);
    editor.OnKey(VK_RIGHT | kRichKeyCtrl);
    EXPECT_EQ(editor.caret, 6u);
    editor.OnKey(VK_RIGHT | kRichKeyCtrl);
    EXPECT_EQ(editor.caret, 10u);
    editor.OnKey(VK_RIGHT | kRichKeyCtrl);
    EXPECT_EQ(editor.caret, 15u);
    editor.OnKey(VK_LEFT | kRichKeyCtrl);
    EXPECT_EQ(editor.caret, 10u);
    editor.SetCaret(8);
    editor.OnKey(VK_LEFT | kRichKeyCtrl);
    EXPECT_EQ(editor.caret, 6u);
    editor.OnKey(VK_LEFT | kRichKeyCtrl);
    EXPECT_EQ(editor.caret, 0u);
    // A format change inside a word is crossed.
    doc.SetRangeBold(1, 12, 13);
    editor.SetCaret(14);
    editor.OnKey(VK_LEFT | kRichKeyCtrl);
    EXPECT_EQ(editor.caret, 10u);
    // Ctrl+Backspace removes the word before the caret.
    editor.MoveToEnd(false);
    editor.OnKey(VK_BACK | kRichKeyCtrl);
    EXPECT_EQ(Text(), L"Hello big ");
}

TEST_F(RichTextEditorTest, SelectWordAtCaret)
{
    struct Case {
        const wchar_t* text;
        uint32_t caret;
        int32_t anchor;
        uint32_t end;
    };
    const Case cases[] = {
            {L"Hello big world", 2, 0, 5},    // before the first space
            {L"Hello big world", 7, 6, 9},    // a word in the middle
            {L"Hello big world", 15, 10, 15}, // at the end: back to the start of the last word
            {L"single", 3, 0, 6},             // no space: everything
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caret);
        doc.ReplaceRange(0, doc.Length(), c.text);
        editor.SetCaret(c.caret);
        editor.SelectWordAtCaret();
        EXPECT_EQ(editor.anchor, c.anchor);
        EXPECT_EQ(editor.caret, c.end);
    }
}

TEST_F(RichTextEditorTest, LineMovesKeepTheColumn)
{
    Type(L"abcd\nabcd\nabcd");
    editor.SetCaret(2);
    const float column = editor.desiredX;
    editor.OnKey(VK_UP);
    EXPECT_EQ(editor.caret, 2u);
    editor.OnKey(VK_DOWN);
    EXPECT_EQ(editor.caret, 7u);
    editor.OnKey(VK_DOWN);
    EXPECT_EQ(editor.caret, 12u);
    EXPECT_EQ(editor.desiredX, column);
    editor.OnKey(VK_DOWN);
    EXPECT_EQ(editor.caret, 12u);
    editor.OnKey(VK_HOME);
    EXPECT_EQ(editor.caret, 10u);
    editor.OnKey(VK_END);
    EXPECT_EQ(editor.caret, 14u);
}

TEST_F(RichTextEditorTest, PendingFormats)
{
    Type(L"abcdef");
    editor.SetCaret(3);
    editor.SetPendingBold(1);
    // A click exactly at the caret keeps the pending bold.
    const LPointF at = doc.CaretPoint(3);
    editor.MoveCaretToPoint(false, at.x, at.y - 2.0f);
    EXPECT_EQ(editor.caret, 3u);
    EXPECT_EQ(editor.pendingActive, 1);
    TextCharFormat shown;
    editor.GetCharFormat(shown);
    EXPECT_EQ(shown.bold, 1);
    Type(L"X");
    EXPECT_EQ(doc.text.FormatAt(3).bold, 1);
    EXPECT_EQ(doc.text.FormatAt(4).bold, 0);
    // A click elsewhere drops it.
    editor.SetPendingItalic(1);
    editor.MoveCaretToPoint(false, 0.0f, at.y - 2.0f);
    EXPECT_EQ(editor.pendingActive, 0);
    Type(L"Y");
    EXPECT_EQ(doc.text.FormatAt(0).italic, 0);
}

TEST_F(RichTextEditorTest, APendingColourOnAFreshEditorColoursTheFirstText)
{
    editor.SetPendingColor(LColor{0x0000FF, 255});
    editor.SetCaret(0); // the caret moves: the format stays pending until text comes
    Type(L"red");
    EXPECT_EQ(doc.ColourOf(doc.text.FormatAt(1)).colour, 0x0000FFu);
    TextCharFormat shown;
    editor.GetCharFormat(shown);
    EXPECT_EQ(shown.colour.colour, 0x0000FFu);
}

TEST_F(RichTextEditorTest, WithoutAnOwnerNothingIsSentAndTheBlinkStops)
{
    EXPECT_TRUE(IsCaretBlinkTimerRunning(&editor));
    Type(L"ab");
    const DWORD until = GetTickCount() + 1500;
    while (IsCaretBlinkTimerRunning(&editor) && GetTickCount() < until) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(20);
    }
    EXPECT_FALSE(IsCaretBlinkTimerRunning(&editor));
    EXPECT_EQ(editor.blinkOff, 0);
}

TEST_F(RichTextEditorTest, TheBlinkTogglesWhileTheOwnerExists)
{
    NotificationOwner owner;
    owner.Attach(editor);
    StartCaretBlinkTimer(&editor, 500);
    const DWORD until = GetTickCount() + 2000;
    while (owner.codes.empty() && GetTickCount() < until) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(20);
    }
    EXPECT_EQ(editor.blinkOff, 1);
    EXPECT_EQ(owner.codes, (std::vector<int>{kChangeCode}));
    EXPECT_TRUE(IsCaretBlinkTimerRunning(&editor));
}

TEST_F(RichTextEditorTest, InputMethodCompositionAndResult)
{
    Type(L"ab");
    editor.StartImeComposition();
    EXPECT_EQ(editor.imeUsed, 1);
    editor.OnImeComposition(RichTextImeEvent{L"xy", 2, 0, 0, false});
    EXPECT_EQ(Text(), L"abxy");
    EXPECT_EQ(editor.composing, 1);
    EXPECT_EQ(editor.compositionStart, 2);
    EXPECT_EQ(editor.compositionEnd, 4);
    editor.OnImeComposition(RichTextImeEvent{L"xyz", 1, 1, 3, false});
    EXPECT_EQ(Text(), L"abxyz");
    EXPECT_EQ(editor.anchor, 3);
    EXPECT_EQ(editor.caret, 5u);
    editor.OnImeComposition(RichTextImeEvent{L"\x4E2D", 1, 0, 0, true});
    EXPECT_EQ(Text(), L"ab\x4E2D");
    EXPECT_EQ(editor.composing, 0);
    EXPECT_EQ(editor.compositionStart, -1);
    // With the input method in use, Space is typed by the key.
    EXPECT_TRUE(editor.OnKey(VK_SPACE));
    EXPECT_EQ(Text(), L"ab\x4E2D ");
    // A typed character abandons an open composition.
    editor.StartImeComposition();
    editor.OnImeComposition(RichTextImeEvent{L"qq", 2, 0, 0, false});
    editor.OnChar(L"!");
    EXPECT_EQ(Text(), L"ab\x4E2D !");
    EXPECT_EQ(editor.composing, 0);
}

class RichTextEditorClipboard : public ClipboardTest {
protected:
    void SetUp() override
    {
        ClipboardTest::SetUp();
        doc.horizontalAlign = 0;
        doc.verticalAlign = 0;
        editor.bounds = LRectF{0.0f, 0.0f, 400.0f, 300.0f};
    }
    RichTextDocument doc;
    RichTextEditor editor{&doc};
};

TEST_F(RichTextEditorClipboard, CopiesRtfAndTextAndPastesThemBack)
{
    editor.OnChar(L"plain BOLD");
    doc.SetRangeBold(1, 6, 10);
    editor.anchor = 6;
    editor.caret = 10;
    EXPECT_TRUE(editor.OnKey('C' | kRichKeyCtrl));
    LString text;
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_STREQ(text.Text(), L"BOLD");
    LByteString rtf;
    ASSERT_TRUE(GetClipboardRichText(rtf));
    EXPECT_NE(std::string(rtf.Text()).find("\\b\\i0\\ul0 BOLD}"), std::string::npos) << rtf.Text();

    editor.MoveToEnd(false);
    editor.OnChar(L" ");
    EXPECT_TRUE(editor.OnKey('V' | kRichKeyCtrl));
    EXPECT_EQ(std::wstring(doc.text.GetText()), L"plain BOLD BOLD");
    EXPECT_EQ(doc.text.FormatAt(12).bold, 1);
    EXPECT_EQ(editor.caret, 15u);
    // Cut takes the selection away and leaves it on the clipboard.
    editor.anchor = 0;
    editor.caret = 6;
    EXPECT_TRUE(editor.OnKey('X' | kRichKeyCtrl));
    EXPECT_EQ(std::wstring(doc.text.GetText()), L"BOLD BOLD");
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_STREQ(text.Text(), L"plain ");
}

TEST_F(RichTextEditorClipboard, PasteTakesRtfOverPlainText)
{
    const char rtf[] = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\b rtf}";
    ASSERT_TRUE(OpenOwned());
    EmptyClipboard();
    ASSERT_TRUE(SetRegisteredClipboardData(rtf, sizeof(rtf), kRichTextFormatName));
    ASSERT_TRUE(SetClipboardText(L"plain"));
    CloseClipboard();
    editor.PasteFromClipboard();
    EXPECT_EQ(std::wstring(doc.text.GetText()), L"rtf");
    EXPECT_EQ(doc.text.FormatAt(0).bold, 1);
    EXPECT_EQ(doc.ColourOf(doc.text.FormatAt(0)).colour, 0x0000FFu);

    // Plain text alone: its CR LF line ends become line feeds.
    ASSERT_TRUE(OpenOwned());
    EmptyClipboard();
    ASSERT_TRUE(SetClipboardText(L"one\r\ntwo"));
    CloseClipboard();
    editor.PasteFromClipboard();
    EXPECT_EQ(std::wstring(doc.text.GetText()), L"rtfone\ntwo");
}

} // namespace
