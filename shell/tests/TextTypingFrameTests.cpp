// Typing into a text box as the system delivers keys: the key messages go to whichever window has the
// focus and pass through the program's own loop step (the tabbed bar, the editor's key routing, the
// dialog handling), and the characters they make reach the text box on the canvas.
#include "shell/tests/ToolFrameFixture.h"

#include "editor/canvasarea/CanvasAreaWindow.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LString.h"
#include "shell/ApplicationRun.h"
#include "shell/EditorTools.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextRun.h"
#include "tools/ToolRegistry.h"

#include <string>

namespace {

class TextTypingTest : public ToolFrameTest {
protected:
    // A text box made by a click (the plain click of "UGrk" off, without the "Click to Add Text"
    // preview of "Yx5c"), its tool current.
    void MakeTextBox()
    {
        LString flags;
        ReadFeatureFlagValue(flags);
        const std::wstring seeded = std::wstring(L"UGrwYx5o") + (flags.Text() ? flags.Text() : L"");
        WriteSettingString(L"Software", L"SVar", seeded.c_str());
        editor.Tools()->Registry().SelectToolByKey(L"text");
        PostDrag({{200, 150}});
        ASSERT_TRUE(shelltest::PumpUntil([this] { return CountElements() == 1; }));
        ASSERT_NE(nullptr, editor.Canvas()->GetActiveTool());
    }
    // Every queued message through the loop step of the program.
    void PumpThroughLoop()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            ProcessLoopMessage(editor, message);
    }
    // The keys of the lower-case letters as the system queues them, each with the focus given (the
    // routing may move it): key down and up to the window that has the focus, or as system keys to
    // the active window when no window has it.
    void TypeKeys(const wchar_t* letters, HWND focusWindow)
    {
        for (const wchar_t* letter = letters; *letter; ++letter) {
            SetFocus(focusWindow);
            const UINT key = static_cast<UINT>(VkKeyScanW(*letter) & 0xFF);
            const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
            HWND focus = GetFocus();
            HWND target = focus ? focus : GetActiveWindow();
            ASSERT_NE(nullptr, target);
            PostMessageW(target, focus ? WM_KEYDOWN : WM_SYSKEYDOWN, key, scan | 1);
            PostMessageW(target, focus ? WM_KEYUP : WM_SYSKEYUP, key, scan | static_cast<LPARAM>(0xC0000001u));
            PumpThroughLoop();
        }
    }
    // The text of the element once the typing rested and reached it.
    std::wstring ElementText()
    {
        const auto* text = dynamic_cast<const RichTextElement*>(CurrentLayer()->elements);
        if (!text)
            return L"(no text element)";
        std::wstring all;
        const RichTextProperties record = text->GetProperties();
        for (const TextRun* run = record.runs; run; run = run->next)
            all += run->text.Text() ? run->text.Text() : L"";
        return all;
    }
    bool TextBecomes(const std::wstring& expected)
    {
        const DWORD start = GetTickCount();
        while (ElementText() != expected) {
            if (GetTickCount() - start > 60000)
                return false;
            PumpThroughLoop();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
        return true;
    }
};

} // namespace

TEST_F(TextTypingTest, KeysTypeIntoTheTextBoxWhicheverWindowHasTheFocus)
{
    MakeTextBox();
    // A floating window of the frame (as the object toolbar is).
    HWND floating = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 10, 10, 40, 40, window,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, floating);
    struct Case {
        const char* name;
        HWND focus;
        const wchar_t* typed;
        const wchar_t* expected;
    };
    const Case cases[] = {
            {"the canvas", editor.Canvas()->Handle(), L"ab", L"ab"},
            {"the frame", window, L"cd", L"abcd"},
            {"a floating window of the frame", floating, L"ef", L"abcdef"},
            {"no window (system keys to the active window)", nullptr, L"gh", L"abcdefgh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeKeys(c.typed, c.focus);
        const bool typed = TextBecomes(c.expected);
        const std::wstring text = ElementText();
        EXPECT_TRUE(typed) << std::string(text.begin(), text.end());
    }
    DestroyWindow(floating);
}

TEST_F(TextTypingTest, TextTypedJustBeforeASaveReachesTheElementAtOnce)
{
    MakeTextBox();
    TypeKeys(L"ab", editor.Canvas()->Handle());
    // Before a save the canvas area hands the held-back change over at once, without waiting for the
    // typing to rest.
    editor.CanvasArea()->ApplyPendingToolEdit();
    const std::wstring text = ElementText();
    EXPECT_EQ(L"ab", text) << std::string(text.begin(), text.end());
}
