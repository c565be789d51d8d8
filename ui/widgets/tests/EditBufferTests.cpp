#include "ui/widgets/EditBuffer.h"
#include "ui/widgets/EditWordBreaks.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

EditBuffer Buffer(const wchar_t* text, uint32_t caret)
{
    EditBuffer buffer;
    buffer.SetContent(text, false);
    buffer.MoveCaret(caret, false);
    return buffer;
}

struct KeyCase {
    const char* name;
    const wchar_t* text;
    uint32_t caret;
    uint32_t selectionStart; // equal to the caret when nothing is selected
    uint32_t key;
    const wchar_t* expectedText;
    uint32_t expectedCaret;
    uint32_t expectedStart;
    uint32_t expectedEnd;
    bool notify;
};

} // namespace

TEST(EditWordBreaks, SpacesAloneSeparateWords)
{
    const wchar_t* text = L"one  two,three four";
    const uint32_t length = static_cast<uint32_t>(wcslen(text));
    EXPECT_EQ(PreviousWordStart(text, length, length), 15u);
    EXPECT_EQ(PreviousWordStart(text, length, 15), 5u); // trailing blank skipped first
    EXPECT_EQ(PreviousWordStart(text, length, 5), 0u);
    EXPECT_EQ(PreviousWordStart(text, length, 2), 0u);
    EXPECT_EQ(NextWordStart(text, length, 0), 4u);  // just after the first space
    EXPECT_EQ(NextWordStart(text, length, 4), 15u); // blanks skipped, "two,three" is one word
    EXPECT_EQ(NextWordStart(text, length, 15), length);
    uint32_t start = 0;
    uint32_t end = 0;
    WordBoundsAt(text, length, 8, start, end);
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 14u);
    WordBoundsAt(text, length, length, start, end);
    EXPECT_EQ(start, 15u);
    EXPECT_EQ(end, length);
}

TEST(EditBuffer, KeysMoveSelectAndDelete)
{
    const uint32_t ctrl = kWidgetKeyCtrl;
    const uint32_t shift = kWidgetKeyShift;
    const KeyCase cases[] = {
            {"Home", L"abc def", 5, 5, VK_HOME, L"abc def", 0, 0, 0, false},
            {"End", L"abc def", 2, 2, VK_END, L"abc def", 7, 7, 7, false},
            {"Left at 0 does nothing", L"abc", 0, 0, VK_LEFT, L"abc", 0, 0, 0, false},
            {"Left collapses to the smaller end", L"abc def", 5, 1, VK_LEFT, L"abc def", 1, 1, 1, false},
            {"Right with a selection steps from the caret", L"abc def", 2, 5, VK_RIGHT, L"abc def", 3, 3, 3, false},
            {"Right stops at the end", L"abc", 3, 3, VK_RIGHT, L"abc", 3, 3, 3, false},
            {"Shift+Left at 0 does nothing", L"abc", 0, 0, VK_LEFT | shift, L"abc", 0, 0, 0, false},
            {"Shift+Right at the end does nothing", L"abc", 3, 3, VK_RIGHT | shift, L"abc", 3, 3, 3, false},
            {"Shift+Left extends", L"abc", 2, 2, VK_LEFT | shift, L"abc", 1, 2, 1, false},
            {"Shift+End extends from the caret", L"abc def", 2, 2, VK_END | shift, L"abc def", 7, 2, 7, false},
            {"Shift+Home keeps the anchor", L"abc def", 5, 3, VK_HOME | shift, L"abc def", 0, 3, 0, false},
            {"Ctrl+Left", L"abc def ghi", 9, 9, VK_LEFT | ctrl, L"abc def ghi", 8, 8, 8, false},
            {"Ctrl+Shift+Right", L"abc def ghi", 1, 1, VK_RIGHT | ctrl | shift, L"abc def ghi", 4, 1, 4, false},
            {"Delete the character at the caret", L"abc", 1, 1, VK_DELETE, L"ac", 1, 1, 1, true},
            {"Delete at the end", L"abc", 3, 3, VK_DELETE, L"abc", 3, 3, 3, false},
            {"Delete a selection without notifying", L"abcdef", 4, 1, VK_DELETE, L"aef", 1, 1, 1, false},
            {"Ctrl+Backspace from the last space", L"abc def", 7, 7, VK_BACK | ctrl, L"abc", 3, 3, 3, true},
            {"Ctrl+Backspace with no space", L"abcdef", 4, 4, VK_BACK | ctrl, L"ef", 0, 0, 0, false},
            {"Ctrl+Backspace on a selection", L"abc def", 6, 4, VK_BACK | ctrl, L"abc f", 4, 4, 4, false},
            {"Ctrl+Delete up to the next word", L"abc def ghi", 1, 1, VK_DELETE | ctrl, L"adef ghi", 1, 1, 1, true},
            {"Ctrl+A", L"abc def", 2, 2, 'A' | ctrl, L"abc def", 7, 0, 7, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditBuffer buffer = Buffer(c.text, c.selectionStart);
        if (c.caret != c.selectionStart)
            buffer.MoveCaret(c.caret, true);
        const EditEffect effect = buffer.OnKey(c.key);
        EXPECT_TRUE(effect.handled);
        EXPECT_STREQ(buffer.text.Text(), c.expectedText);
        EXPECT_EQ(buffer.caret, c.expectedCaret);
        EXPECT_EQ(buffer.selectionStart, c.expectedStart);
        EXPECT_EQ(buffer.selectionEnd, c.expectedEnd);
        EXPECT_EQ(effect.notify, c.notify);
        EXPECT_EQ(effect.textChanged, std::wstring(c.text) != c.expectedText);
    }
}

TEST(EditBuffer, UnknownKeysAndHostKeysAreLeftAlone)
{
    EditBuffer buffer = Buffer(L"abc", 1);
    EXPECT_FALSE(buffer.OnKey(VK_UP).handled);
    EXPECT_FALSE(buffer.OnKey('X' | kWidgetKeyCtrl).handled); // no cut command
    EXPECT_FALSE(buffer.OnKey(VK_HOME | kWidgetKeyAlt).handled);
    EXPECT_FALSE(buffer.OnChar(L'\t').handled);
    EXPECT_FALSE(buffer.OnChar(L'\r').handled);
    EXPECT_TRUE(buffer.OnChar(0x1B).handled); // Escape is consumed without effect
    EXPECT_TRUE(buffer.OnChar(0x7F).handled); // the DEL character of Ctrl+Backspace
    EXPECT_STREQ(buffer.text.Text(), L"abc");
    const EditEffect copy = buffer.OnKey('C' | kWidgetKeyCtrl);
    EXPECT_TRUE(copy.copy);
    EXPECT_TRUE(buffer.OnKey('V' | kWidgetKeyCtrl).paste);
}

TEST(EditBuffer, TypingReplacesTheSelectionAndBackspaceDeletes)
{
    EditBuffer buffer = Buffer(L"abcdef", 1);
    buffer.MoveCaret(4, true);
    EditEffect effect = buffer.OnChar(L'X');
    EXPECT_TRUE(effect.notify);
    EXPECT_STREQ(buffer.text.Text(), L"aXef");
    EXPECT_EQ(buffer.caret, 2u);
    EXPECT_FALSE(buffer.HasSelection());

    effect = buffer.OnChar(L'\b');
    EXPECT_TRUE(effect.notify);
    EXPECT_STREQ(buffer.text.Text(), L"aef");
    EXPECT_EQ(buffer.caret, 1u);
    buffer.MoveCaret(0, false);
    effect = buffer.OnChar(L'\b');
    EXPECT_TRUE(effect.handled);
    EXPECT_FALSE(effect.textChanged);

    // Backspace on a selection notifies (only the Delete keys remove a selection silently).
    buffer.SelectAll();
    effect = buffer.OnChar(L'\b');
    EXPECT_TRUE(effect.notify);
    EXPECT_STREQ(buffer.text.Text(), L"");
}

TEST(EditBuffer, ReadOnlyMovesSelectsAndCopiesButRefusesChanges)
{
    EditBuffer buffer = Buffer(L"abc def", 0);
    buffer.readOnly = true;
    buffer.OnKey(VK_RIGHT | kWidgetKeyCtrl | kWidgetKeyShift);
    EXPECT_EQ(buffer.SelectionMax(), 4u);
    EXPECT_TRUE(buffer.OnKey('C' | kWidgetKeyCtrl).copy);
    const uint32_t refused[] = {VK_DELETE, VK_DELETE | kWidgetKeyCtrl, VK_BACK | kWidgetKeyCtrl};
    for (uint32_t key : refused) {
        const EditEffect effect = buffer.OnKey(key);
        EXPECT_TRUE(effect.handled);
        EXPECT_FALSE(effect.textChanged);
    }
    EXPECT_FALSE(buffer.OnKey('V' | kWidgetKeyCtrl).paste);
    EXPECT_FALSE(buffer.OnChar(L'x').textChanged);
    EXPECT_FALSE(buffer.OnChar(L'\b').textChanged);
    EXPECT_FALSE(buffer.Paste(L"zz", 2).textChanged);
    EXPECT_STREQ(buffer.text.Text(), L"abc def");
}

TEST(EditBuffer, PasteStopsAtNulAndAtTheLimit)
{
    EditBuffer buffer = Buffer(L"abcd", 1);
    buffer.MoveCaret(3, true);
    const wchar_t withNul[] = {L'X', L'Y', 0, L'Z'};
    EditEffect effect = buffer.Paste(withNul, 4);
    EXPECT_TRUE(effect.notify);
    EXPECT_STREQ(buffer.text.Text(), L"aXYd");
    EXPECT_EQ(buffer.caret, 3u);

    // A long clipboard text fills the content up to the limit and no further.
    std::wstring longText(1000, L'q');
    effect = buffer.Paste(longText.c_str(), static_cast<uint32_t>(longText.size()));
    EXPECT_EQ(buffer.Length(), kEditPasteLimit);
    EXPECT_EQ(buffer.caret, 3u + kEditPasteLimit - 4u);
    effect = buffer.Paste(L"more", 4);
    EXPECT_FALSE(effect.textChanged);
    EXPECT_EQ(buffer.Length(), kEditPasteLimit);

    // A pair of surrogates is never split at the cut.
    EditBuffer pair = Buffer(std::wstring(kEditPasteLimit - 1, L'a').c_str(), 0);
    const wchar_t surrogates[] = {0xD83D, 0xDE00, 0};
    pair.Paste(surrogates, 2);
    EXPECT_EQ(pair.Length(), kEditPasteLimit - 1);
}

TEST(EditBuffer, SetContentKeepsTheCaretInside)
{
    EditBuffer buffer = Buffer(L"abcdef", 2);
    buffer.MoveCaret(6, true);
    EXPECT_FALSE(buffer.SetContent(L"abcdef", true));
    EXPECT_TRUE(buffer.SetContent(L"ab", true));
    EXPECT_EQ(buffer.caret, 2u);
    EXPECT_LE(buffer.selectionStart, 2u);
    EXPECT_LE(buffer.selectionEnd, 2u);
    EXPECT_TRUE(buffer.SetContent(nullptr, true));
    EXPECT_EQ(buffer.caret, 0u);
    buffer.SetContent(L"one two", false);
    buffer.MoveCaret(5, false);
    buffer.SelectWordAtCaret();
    EXPECT_EQ(buffer.SelectionMin(), 4u);
    EXPECT_EQ(buffer.SelectionMax(), 7u);
}
