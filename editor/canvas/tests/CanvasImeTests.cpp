// The input method's messages posted to the canvas reach the current text tool: a composition shown as
// it changes, its result typed once, the Enter that ended it not typed, characters of WM_IME_CHAR, and
// a tool that types no text leaves the messages to the system.
#include "editor/canvas/tests/CanvasInputFixture.h"

#include "editor/canvas/CanvasImeInput.h"

#include "text/elements/CurvedTextEditTool.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextEditTools.h"
#include "text/richtext/RichTextDocument.h"
#include "text/richtext/RichTextEditor.h"
#include "ui/window/LKeyboardInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// An input context whose composition and result strings the test sets.
class ScriptedIme : public LImeApi {
public:
    std::wstring composition;
    std::wstring result;
    LONG cursor = 0;

    UINT GetVirtualKey(HWND) override { return 0; }
    LONG GetCompositionString(HWND, DWORD part, void* buffer, DWORD bytes) override
    {
        if (part == GCS_CURSORPOS)
            return cursor;
        const std::wstring* text = part == GCS_COMPSTR ? &composition : (part == GCS_RESULTSTR ? &result : nullptr);
        if (!text)
            return -1;
        const DWORD size = static_cast<DWORD>(text->size() * sizeof(wchar_t));
        if (buffer && bytes)
            std::memcpy(buffer, text->data(), size < bytes ? size : bytes);
        return static_cast<LONG>(size);
    }
    void CloseCandidateWindow(HWND) override {}
    void SetCandidatePosition(HWND window, POINT point) override
    {
        candidateWindow = window;
        candidate = point;
    }
    HWND candidateWindow = nullptr;
    POINT candidate = {-1, -1};
    void SendKeyPress(UINT) override {}
    bool IsKeyDown(int) override { return false; }
};

class CanvasImeTest : public CanvasInputTest {
protected:
    void SetUp() override
    {
        CanvasInputTest::SetUp();
        SetImeApiForTesting(&ime);
        SetToolKeyStateForTesting(0, 0);
    }
    void TearDown() override
    {
        SetToolKeyStateForTesting(-1, -1);
        SetImeApiForTesting(nullptr);
        CanvasInputTest::TearDown();
    }
    // A rich text tool over (20, 20, 320, 220), current on the canvas (which owns it).
    TextEditTool* AttachTextTool()
    {
        auto* tool = new TextEditTool(&element, TextEditTool::kRichMode, 0, 0);
        tool->SetBoundsAndScale(LRectF{20, 20, 320, 220}, 1.0f, 1.0f);
        tool->ApplyTextFormat(L"Arial", 20, LColor{0, 255}, false, false, false, 0, 0);
        canvas->AttachTool(tool, true);
        return tool;
    }
    void Post(UINT message, WPARAM wparam, LPARAM lparam)
    {
        PostMessageW(canvas->Handle(), message, wparam, lparam);
        uitest::Pump();
    }
    static std::wstring Text(TextEditTool& tool)
    {
        return std::wstring(tool.document->text.text.Text(), tool.document->Length());
    }

    ScriptedIme ime;
    RichTextElement element{RichTextProperties{}};
};

TEST_F(CanvasImeTest, APostedCompositionIsTypedOnceAndItsEnterIsNot)
{
    TextEditTool* tool = AttachTextTool();
    ASSERT_EQ(tool, canvas->CurrentTool());
    Post(WM_IME_STARTCOMPOSITION, 0, 0);
    ime.composition = L"ka";
    ime.cursor = 2;
    Post(WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_CURSORPOS);
    EXPECT_EQ(L"ka", Text(*tool));
    EXPECT_TRUE(tool->editor->composing);
    RedrawWindow(canvas->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ime.result = L"\x304B";
    Post(WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    Post(WM_IME_ENDCOMPOSITION, 0, 0);
    EXPECT_EQ(L"\x304B", Text(*tool));
    EXPECT_FALSE(tool->editor->composing);
    EXPECT_TRUE(tool->imeSeen);
    // The composition drawn on the canvas moved the candidate window beside it (the canvas owns the tool's
    // notifications); the Enter that ended it adds no line; characters of the input method are typed.
    ASSERT_NE(nullptr, tool->ownerWindow);
    EXPECT_EQ(canvas->Handle(), tool->ownerWindow->Handle());
    EXPECT_EQ(canvas->Handle(), ime.candidateWindow);
    EXPECT_GT(ime.candidate.x, 20);
    EXPECT_GT(ime.candidate.y, 20);
    EXPECT_TRUE(tool->ignoreNextEnter);
    Post(WM_IME_CHAR, L'x', 1);
    EXPECT_EQ(L"\x304Bx", Text(*tool));
}

TEST_F(CanvasImeTest, AToolThatTypesNoTextLeavesTheMessagesAlone)
{
    auto* tool = new KeyTool();
    tool->element = &first;
    tool->SetBounds(LRectF{0, 0, 20, 20}, true);
    canvas->AttachTool(tool, true);
    ime.result = L"a";
    EXPECT_FALSE(RouteImeMessageToTool(tool, canvas->Handle(), WM_IME_COMPOSITION, 0, GCS_RESULTSTR));
    EXPECT_FALSE(RouteImeMessageToTool(tool, canvas->Handle(), WM_IME_CHAR, L'a', 1));
    EXPECT_FALSE(RouteImeMessageToTool(nullptr, canvas->Handle(), WM_IME_STARTCOMPOSITION, 0, 0));
}

TEST_F(CanvasImeTest, ATextToolThatStopsBeingCurrentShowsNoCaretAndStopsBlinking)
{
    // The text tool: no frame or caret while another tool is current, both again once it is current.
    TextEditTool* text = AttachTextTool();
    EXPECT_TRUE(text->active);
    Tool* other = ToolFor(&third);
    canvas->AttachTool(other, true);
    EXPECT_FALSE(text->active);
    canvas->MakeToolCurrent(text);
    EXPECT_TRUE(text->active);

    // The curved-text tool blinks while it is current (its owner is the canvas) and stops when left.
    auto* curved = new CurvedTextEditTool(&second);
    canvas->AttachTool(curved, true);
    ASSERT_NE(nullptr, curved->ownerWindow);
    const auto blinksWithin = [](CurvedTextEditTool& tool, DWORD milliseconds) {
        const bool start = tool.IsCaretShown();
        const DWORD began = GetTickCount();
        while (GetTickCount() - began < milliseconds) {
            uitest::Pump();
            if (tool.IsCaretShown() != start)
                return true;
            Sleep(10);
        }
        return false;
    };
    EXPECT_TRUE(blinksWithin(*curved, 1500));
    canvas->MakeToolCurrent(other);
    EXPECT_FALSE(curved->IsCaretShown());
    EXPECT_FALSE(blinksWithin(*curved, 1200));
}

} // namespace
