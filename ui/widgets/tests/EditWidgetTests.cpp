#include "ui/widgets/LEditWidget.h"
#include "ui/widgets/tests/WidgetTestSupport.h"

#include "foundation/system/Clipboard.h"
#include "testsupport/ClipboardTestSupport.h"
#include "testsupport/DibCanvas.h"
#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

using widgettest::RecordingContainer;

namespace {

const bool kGdiplusEditWidget = RegisterGdiplusSession();

// Every unit 10 pixels wide.
class TenPixelMetrics : public EditTextMetrics {
public:
    float TextWidth(const wchar_t*, uint32_t count) const override { return 10.0f * static_cast<float>(count); }
};

// An edit of 200 x 30 at 20, 20 in an unattached top that converts a character width to 6 pixels: the
// margin is 12 pixels, so the text starts at x 32 and the inner area ends at 208.
class EditWidgetHarness {
public:
    RecordingContainer top{nullptr, 0, LRectF{0, 0, 400, 300}};
    TenPixelMetrics metrics;
    LEditWidget* edit = nullptr;

    EditWidgetHarness()
    {
        edit = CreateEditWidget(&top);
        edit->SetMetricsForTesting(&metrics);
        WriteRect(edit, LRectF{20, 20, 220, 50});
    }
    ~EditWidgetHarness() { top.DeleteAllChildren(); }

    void Focus() { top.SetFocus(edit->Handle(), true); }
    int Key(uint32_t key) { return top.HandleEvent(WidgetEvent{{kEvKeyPress, key, 0, 2}}); }
    int Type(const wchar_t* text)
    {
        int result = 0;
        for (const wchar_t* unit = text; *unit; ++unit)
            result = top.HandleEvent(WidgetEvent{{kEvChar, *unit, 0, 2}});
        return result;
    }
    void Set(const wchar_t* text) { SendRequest(edit, kReqSetText, reinterpret_cast<uintptr_t>(text)); }
    const wchar_t* Text() const { return edit->GetText().Text(); }
    size_t Notifications() const { return top.notifications.size(); }
};

class EditWidgetTest : public testing::Test, public EditWidgetHarness {};
class EditWidgetClipboardTest : public ClipboardTest, public EditWidgetHarness {};

} // namespace

TEST_F(EditWidgetTest, TypingNotifiesAndHostKeysPassThrough)
{
    Focus();
    EXPECT_EQ(Type(L"abc"), kWidgetHandled);
    EXPECT_STREQ(Text(), L"abc");
    EXPECT_EQ(Notifications(), 3u);
    EXPECT_EQ(top.notifications[0], std::make_pair(kEditWidgetId, 0));
    // Enter and Tab belong to the host window; other control characters are swallowed.
    EXPECT_EQ(Type(L"\r"), kWidgetNotHandled);
    EXPECT_EQ(Type(L"\t"), kWidgetNotHandled);
    EXPECT_EQ(Type(L"\x1b"), kWidgetHandled);
    EXPECT_STREQ(Text(), L"abc");

    // Removing a selection with Delete only repaints; Backspace on a character notifies.
    Key(VK_LEFT | kWidgetKeyShift);
    Key(VK_LEFT | kWidgetKeyShift);
    EXPECT_EQ(edit->Buffer().SelectionMin(), 1u);
    const size_t before = Notifications();
    Key(VK_DELETE);
    EXPECT_STREQ(Text(), L"a");
    EXPECT_EQ(Notifications(), before);
    Type(L"\b");
    EXPECT_STREQ(Text(), L"");
    EXPECT_EQ(Notifications(), before + 1);
    EXPECT_EQ(Key(VK_UP), kWidgetNotHandled);
}

TEST_F(EditWidgetTest, ContentRequestsDoNotNotify)
{
    Set(L"keyword");
    EXPECT_STREQ(Text(), L"keyword");
    EXPECT_EQ(Notifications(), 0u);
    int32_t length = 0;
    SendRequest(edit, kReqContentLength, reinterpret_cast<uintptr_t>(&length));
    EXPECT_EQ(length, 7);
    LString read;
    SendRequest(edit, kReqContentObject, reinterpret_cast<uintptr_t>(&read));
    EXPECT_STREQ(read.Text(), L"keyword");
    LString other(L"other text");
    SendRequest(edit, kReqSetContentObject, reinterpret_cast<uintptr_t>(&other));
    EXPECT_STREQ(Text(), L"other text");
    WidgetRequest none;
    none.code = kReqSetText;
    EXPECT_EQ(edit->HandleRequest(none), kWidgetMissingTarget);

    // The caret moves back when the new content is shorter.
    Focus();
    Key(VK_END);
    Set(L"ab");
    EXPECT_EQ(edit->Buffer().caret, 2u);
    LRectF caret{};
    ReadRect(edit, kReqCaretRect, caret);
    EXPECT_FLOAT_EQ(caret.left, 52.0f);
    EXPECT_FLOAT_EQ(caret.top, 20.0f);
    EXPECT_FLOAT_EQ(caret.bottom, 50.0f);
    EXPECT_TRUE(ReadBool(edit, kReqHandlesArrows));
}

TEST_F(EditWidgetTest, TypingPastTheEdgeKeepsTheCaretInView)
{
    Focus();
    Type(L"the quick brown fox jumps over");
    EXPECT_GT(edit->View().firstVisible, 0u);
    EXPECT_LE(edit->View().caretX, 208.0f);
    Key(VK_HOME);
    EXPECT_EQ(edit->View().firstVisible, 0u);
    EXPECT_FLOAT_EQ(edit->View().caretX, 32.0f);
}

TEST_F(EditWidgetTest, PointerPlacesTheCaretDragsAndSelectsWords)
{
    Set(L"one two three");
    // x 55 lies between characters 2 (x 52) and 3 (x 62).
    top.HandleEvent(MakePointEvent(kEvPointerMove, 55, 30));
    top.HandleEvent(MakePointEvent(kEvLeftDown, 55, 30));
    EXPECT_EQ(edit->Buffer().caret, 2u);
    EXPECT_TRUE(top.IsCaptureActive());
    top.HandleEvent(MakePointEvent(kEvPointerMove, 101, 30));
    EXPECT_EQ(edit->Buffer().selectionStart, 2u);
    EXPECT_EQ(edit->Buffer().selectionEnd, 7u);
    EXPECT_EQ(top.FocusHandle(), edit->Handle());
    top.HandleEvent(MakePointEvent(kEvLeftUp, 101, 30));
    EXPECT_FALSE(top.IsCaptureActive());
    EXPECT_TRUE(edit->Buffer().HasSelection()); // the release keeps the selection
    EXPECT_FLOAT_EQ(edit->View().selection.left, 52.0f);
    EXPECT_FLOAT_EQ(edit->View().selection.right, 102.0f);

    top.HandleEvent(MakePointEvent(kEvDoubleClick, 101, 30));
    EXPECT_EQ(edit->Buffer().SelectionMin(), 4u);
    EXPECT_EQ(edit->Buffer().SelectionMax(), 7u);

    // Losing the focus clears the selection and hides the caret.
    top.SetFocus(0, false);
    EXPECT_FALSE(edit->Buffer().HasSelection());
    EXPECT_FALSE(edit->IsCaretShown());
    EXPECT_FALSE(edit->IsBlinking());
}

TEST_F(EditWidgetTest, ReadOnlyAndDisabled)
{
    Set(L"fixed");
    SendRequest(edit, kReqSetReadOnly, true);
    Focus();
    Type(L"x");
    Key(VK_BACK | kWidgetKeyCtrl);
    EXPECT_STREQ(Text(), L"fixed");
    Key('A' | kWidgetKeyCtrl);
    EXPECT_EQ(edit->Buffer().SelectionMax(), 5u);

    SendRequest(edit, kReqSetEnabled, false);
    EXPECT_FALSE(edit->IsBlinking());
    EXPECT_FALSE(ReadBool(edit, kReqCanFocus));
    // A disabled field tells its parent of a click and moves no caret.
    top.HandleEvent(MakePointEvent(kEvLeftDown, 40, 30));
    top.HandleEvent(MakePointEvent(kEvLeftUp, 40, 30));
    EXPECT_EQ(Notifications(), 1u);
}

TEST_F(EditWidgetTest, CaretBlinksEvery530MillisecondsWhileFocused)
{
    Focus();
    EXPECT_TRUE(edit->IsBlinking());
    EXPECT_TRUE(edit->IsCaretShown());
    // Gaining the focus by keyboard selects everything.
    Set(L"all");
    SendRequest(edit, kReqFocusByKeyboard);
    EXPECT_EQ(edit->Buffer().SelectionMax(), 3u);

    const DWORD start = GetTickCount();
    DWORD toggledAt = 0;
    while (GetTickCount() - start < 2000 && !toggledAt) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        if (!edit->IsCaretShown())
            toggledAt = GetTickCount() - start;
        Sleep(5);
    }
    EXPECT_GE(toggledAt, 480u);
    EXPECT_LE(toggledAt, 1200u);
    EXPECT_TRUE(edit->IsBlinking());
}

TEST_F(EditWidgetTest, CueShowsWhileEmpty)
{
    top.invalidated.clear();
    SendRequest(edit, kReqSetCue, reinterpret_cast<uintptr_t>(L"Search"));
    EXPECT_FALSE(top.invalidated.empty());
    EXPECT_STREQ(edit->Cue().Text(), L"Search");

    DibCanvas canvas(300, 100, 0);
    LGraphics graphics;
    canvas.Attach(graphics);
    edit->Draw(graphics);
    EXPECT_EQ(canvas.Pixel(25, 25), 0x303030u);
    EXPECT_EQ(canvas.Pixel(20, 20), 0x202020u);
    // Selected text is drawn on the highlight colour.
    Focus();
    Type(L"abcdef");
    Key(VK_HOME | kWidgetKeyShift);
    edit->Draw(graphics);
    EXPECT_EQ(canvas.Pixel(200, 35), 0x303030u);
    EXPECT_EQ(canvas.Pixel(33, 28), 0xFF901Eu);
}

TEST_F(EditWidgetTest, CompositionIsShownAfterTheCaretUntilItEnds)
{
    Focus();
    Type(L"ab");
    top.HandleEvent(WidgetEvent{{kEvCompositionChar, L'x', 0, 2}});
    top.HandleEvent(WidgetEvent{{kEvCompositionChar, L'y', 0, 2}});
    EXPECT_STREQ(edit->Composition().Text(), L"xy");
    EXPECT_STREQ(Text(), L"ab");
    top.HandleEvent(WidgetEvent{{kEvCompositionEnded, 0, 0, 2}});
    EXPECT_TRUE(edit->Composition().IsEmpty());
}

TEST_F(EditWidgetClipboardTest, CopyAndPasteThroughTheClipboard)
{
    Focus();
    Type(L"hello world");
    Key(VK_LEFT | kWidgetKeyCtrl | kWidgetKeyShift);
    Key('C' | kWidgetKeyCtrl);
    EXPECT_STREQ(Text(), L"hello world"); // nothing is cut
    LString copied;
    ASSERT_TRUE(GetClipboardText(copied));
    EXPECT_STREQ(copied.Text(), L"world");
    EXPECT_EQ(Key('X' | kWidgetKeyCtrl), kWidgetNotHandled);

    Key(VK_HOME);
    const size_t before = Notifications();
    Key('V' | kWidgetKeyCtrl);
    EXPECT_STREQ(Text(), L"worldhello world");
    EXPECT_EQ(edit->Buffer().caret, 5u);
    EXPECT_EQ(Notifications(), before + 1);
}
