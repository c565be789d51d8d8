#include "testsupport/DialogFixture.h"
#include "testsupport/GdiplusSession.h"

#include "graphics/LGraphics.h"
#include "ui/widgets/LScrollWidget.h"
#include "ui/widgets/LWidgetDialog.h"
#include "ui/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <imm.h>

#include <cstring>

using namespace widgettest;

namespace {

const bool kGdiplusWindowWidget = RegisterGdiplusSession();

// A window widget with three focusable fields run as a modeless dialog.
class DemoWindow : public LDialogWindowWidget {
public:
    RecordingWidget* fields[3] = {};
    int layouts = 0;
    int oks = 0;
    int cancels = 0;
    int helps = 0;

    void BuildWidgets() override
    {
        for (int i = 0; i < 3; ++i) {
            fields[i] = AddLeaf(this, 100 + i, LRectF{10, 10 + 30.0f * i, 110, 30 + 30.0f * i});
            fields[i]->canFocus = true;
        }
    }
    void Layout() override { ++layouts; }
    // The areas painted, in host coordinates.
    std::vector<RECT> paints;
    void Draw(LGraphics& graphics) override
    {
        paints.push_back(graphics.paint.rcPaint);
        LDialogWindowWidget::Draw(graphics);
    }
    bool OnOK() override
    {
        ++oks;
        return true;
    }
    bool OnCancel() override
    {
        ++cancels;
        return true;
    }
    void ShowHelp() override { ++helps; }
};

struct DemoDialog {
    DemoWindow widget;
    HWND dialog = nullptr;
    HWND host = nullptr;

    DemoDialog()
    {
        dialog = widget.CreateModelessDialog(nullptr, 200, 120);
        uitest::Pump();
        host = GetDlgItem(dialog, kWidgetHostItemId);
    }
    ~DemoDialog()
    {
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        uitest::Pump();
    }
    void Key(uint32_t key) { SendEvent(&widget, kEvKeyPress, key); }
    WidgetHandle Focus() const { return widget.FocusHandle(); }
};

TEST(WidgetDialog, HostFillsTheClientAreaAndResizingLaysOutOnce)
{
    DemoDialog d;
    ASSERT_TRUE(d.host);
    EXPECT_TRUE(d.widget.IsAttached());
    EXPECT_EQ(d.widget.BackgroundColour(), kWidgetDialogBackground);
    RECT client = {};
    GetClientRect(d.dialog, &client);
    EXPECT_TRUE(
            d.widget.Rect().Equals(LRectF{0, 0, static_cast<float>(client.right), static_cast<float>(client.bottom)}));
    EXPECT_EQ(d.widget.CharWidthsToPixels(2), static_cast<float>(d.widget.OwningWindow()->CharWidthsToPixels(2)));
    EXPECT_GT(d.widget.CharWidthsToPixels(2), 0);
    const int layouts = d.widget.layouts;
    MoveWindow(d.host, 0, 0, 150, 80, FALSE);
    EXPECT_EQ(d.widget.layouts, layouts + 1);
    EXPECT_TRUE(d.widget.Rect().Equals(LRectF{0, 0, 150, 80}));
    // The widget's reads of its window.
    int32_t window = 0;
    EXPECT_EQ(SendRequest(&d.widget, kReqHostWindowHandle, reinterpret_cast<uintptr_t>(&window)), kWidgetHandled);
    EXPECT_EQ(window, static_cast<int32_t>(reinterpret_cast<intptr_t>(d.host)));
    EXPECT_EQ(FindOwnerWindow(d.widget.fields[0]), d.dialog);
    EXPECT_EQ(FindHostControl(d.widget.fields[0]), &d.widget.HostPart());
}

TEST(WidgetDialog, FirstFieldHasTheFocusAndTabWrapsWhileEnterAndEscapeEndTheDialog)
{
    DemoDialog d;
    RecordingWidget** f = d.widget.fields;
    EXPECT_EQ(d.Focus(), f[0]->Handle());
    EXPECT_EQ(f[0]->focusGained, 1);
    // Tab through the host window's key message (no modifier held).
    SendMessageW(d.host, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(d.Focus(), f[1]->Handle());
    EXPECT_EQ(f[0]->focusLost, 1);
    d.Key(VK_TAB);
    d.Key(VK_TAB);
    EXPECT_EQ(d.Focus(), f[0]->Handle());
    d.Key(VK_TAB | kWidgetKeyShift);
    EXPECT_EQ(d.Focus(), f[2]->Handle());
    // Arrows need arrow-key stops and do not wrap.
    d.Key(VK_DOWN);
    EXPECT_EQ(d.Focus(), f[2]->Handle());
    for (RecordingWidget* w : d.widget.fields)
        w->arrowStop = true;
    d.Key(VK_UP);
    EXPECT_EQ(d.Focus(), f[1]->Handle());
    d.Key(VK_DOWN);
    d.Key(VK_DOWN);
    EXPECT_EQ(d.Focus(), f[2]->Handle());
    // Repeats of navigation keys are consumed; other keys reach the focused field.
    EXPECT_EQ(SendEvent(&d.widget, kEvKeyDown, VK_TAB), kWidgetHandled);
    EXPECT_EQ(d.Focus(), f[2]->Handle());
    d.Key('A');
    EXPECT_EQ(f[2]->events.back(), "38924 65");

    // Enter in a field that does not take it ends the dialog with 1; Escape offers OnCancel.
    d.Key(VK_RETURN);
    EXPECT_EQ(d.widget.oks, 1);
    EXPECT_EQ(d.widget.DialogResult(), 1);
    d.Key(VK_ESCAPE);
    EXPECT_EQ(d.widget.cancels, 1);
    EXPECT_EQ(d.widget.DialogResult(), 2);
}

// A field that takes Enter itself.
class EnterField : public RecordingWidget {
public:
    using RecordingWidget::RecordingWidget;
    int HandleRequest(WidgetRequest request) override
    {
        if (request.code == kReqHandlesEnter) {
            *reinterpret_cast<uint8_t*>(request.data) = 1;
            return kWidgetHandled;
        }
        return RecordingWidget::HandleRequest(request);
    }
};

TEST(WidgetDialog, EnterInAFieldThatHandlesItDoesNotCloseTheDialog)
{
    DemoDialog d;
    auto* field = CreateChildWidget<EnterField>(&d.widget, 200);
    field->canFocus = true;
    d.widget.SetFocus(field->Handle(), true);
    d.Key(VK_RETURN);
    EXPECT_EQ(d.widget.oks, 0);
    EXPECT_EQ(field->events.back(), "38924 13");
    EXPECT_TRUE(IsWindow(d.dialog));
}

TEST(WidgetDialog, PointerMessagesReachChildrenAndCaptureTheHostWindow)
{
    DemoDialog d;
    RecordingWidget* field = d.widget.fields[1];
    SendMessageW(d.host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 45));
    EXPECT_EQ(field->events.back(), "17409 10,5");
    EXPECT_TRUE(field->SetCapture(field->Handle()));
    EXPECT_EQ(GetCapture(), d.host);
    EXPECT_FALSE(field->SetCapture(field->Handle())); // a second capture is refused
    SendMessageW(d.host, WM_MOUSEMOVE, 0, MAKELPARAM(150, 100));
    EXPECT_EQ(field->events.back(), "17414 140,60");
    EXPECT_TRUE(field->ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // A child's notification arrives as a command of the dialog: id 1 is OK.
    auto* ok = CreateChildWidget<RecordingWidget>(&d.widget, IDOK);
    ok->NotifyParent();
    EXPECT_EQ(d.widget.oks, 1);
}

TEST(WidgetDialog, InvalidationsReachTheHostWindowAndAnnouncementsNameIt)
{
    DemoDialog d;
    ShowWindow(d.dialog, SW_SHOW);
    UpdateWindow(d.dialog);
    uitest::Pump();
    ValidateRect(d.host, nullptr);
    d.widget.fields[0]->Invalidate();
    RECT update = {};
    ASSERT_TRUE(GetUpdateRect(d.host, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.top, 10);
    EXPECT_EQ(update.right, 111);
    EXPECT_EQ(update.bottom, 31);
    UpdateWindow(d.host);
    EXPECT_GE(d.widget.fields[0]->draws, 1);

    SendRequest(d.widget.fields[0], kReqAnnounce, reinterpret_cast<uintptr_t>(L"3 results"));
    EXPECT_STREQ(d.widget.Accessibility().name, L"3 results");
    SendRequest(&d.widget, kReqAnnounce, reinterpret_cast<uintptr_t>(L""));
    EXPECT_STREQ(d.widget.Accessibility().name, L"3 results");
}

TEST(WidgetDialog, ScrollingMovesPaintedPixelsAndRepaintsOnlyTheUncoveredStrip)
{
    DemoDialog d;
    auto* scroll = CreateChildWidget<LScrollWidget>(&d.widget, 50);
    WriteRect(scroll, LRectF{10, 10, 110, 110});
    AddLeaf(scroll, 1, LRectF{0, 0, 50, 400});
    scroll->Layout();
    ASSERT_TRUE(scroll->IsVerticalBarShown());
    const int t = static_cast<int>(scroll->BarThickness());
    ShowWindow(d.dialog, SW_SHOW);
    UpdateWindow(d.dialog);
    uitest::Pump();
    // The view (left of the bar) moves up by 20 and is painted at once: only the strip it uncovered.
    const size_t paints = d.widget.paints.size();
    scroll->ScrollChildRect(false, -20, LRectF{0, 0, 100.0f - t, 100});
    ASSERT_EQ(d.widget.paints.size(), paints + 1);
    const RECT strip = d.widget.paints.back();
    EXPECT_EQ(strip.left, 10);
    EXPECT_EQ(strip.top, 90);
    EXPECT_EQ(strip.right, 110 - t);
    EXPECT_EQ(strip.bottom, 110);
    // Setting the offset goes the same way (the bar repaints its thumb as well).
    SendRequest(scroll, kReqSetVerticalOffset, -20);
    ASSERT_EQ(d.widget.paints.size(), paints + 2);
    EXPECT_EQ(d.widget.paints.back().bottom, 110);
    EXPECT_EQ(scroll->OffsetY(), -20);
}

// An input method whose result text is fixed.
class ResultIme : public LImeApi {
public:
    UINT GetVirtualKey(HWND) override { return 0; }
    LONG GetCompositionString(HWND, DWORD part, void* buffer, DWORD bytes) override
    {
        const wchar_t result[] = {0x65E5, 0x672C};
        if (part != GCS_RESULTSTR || bytes < sizeof(result))
            return IMM_ERROR_GENERAL;
        memcpy(buffer, result, sizeof(result));
        return sizeof(result);
    }
    void CloseCandidateWindow(HWND) override {}
    void SetCandidatePosition(HWND, POINT) override {}
    void SendKeyPress(UINT) override {}
    bool IsKeyDown(int) override { return false; }
};

TEST(WidgetDialog, ComposedTextReachesTheFocusedWidgetAsCharacters)
{
    DemoDialog d;
    ResultIme ime;
    SetImeApiForTesting(&ime);
    SendMessageW(d.host, WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    SendMessageW(d.host, WM_IME_COMPOSITION, 0, GCS_COMPSTR); // not a result: left to the system
    SetImeApiForTesting(nullptr);
    const std::vector<std::string>& events = d.widget.fields[0]->events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "38927 26085");
    EXPECT_EQ(events[1], "38927 26412");
}

// Presses a key in its host as soon as its widgets exist.
class KeyedWindow : public DemoWindow {
public:
    UINT key = 0;
    void BuildWidgets() override
    {
        DemoWindow::BuildWidgets();
        PostMessageW(HostWindow(), WM_KEYDOWN, key, 0);
    }
};

void CALLBACK QuitLoop(HWND, UINT, UINT_PTR, DWORD)
{
    PostQuitMessage(0);
}

TEST(WidgetDialog, ModalRunEndsWithTheResultOfEnterOrEscape)
{
    struct Case {
        UINT key;
        int result;
    } cases[] = {{VK_RETURN, 1}, {VK_ESCAPE, 2}};
    for (const Case& c : cases) {
        KeyedWindow widget;
        widget.key = c.key;
        // Should the key be lost, the loop still ends (as cancelled) instead of hanging the test.
        const UINT_PTR guard = SetTimer(nullptr, 0, 5000, QuitLoop);
        EXPECT_EQ(widget.RunDialog(nullptr, 120, 60), c.result) << c.key;
        KillTimer(nullptr, guard);
        EXPECT_EQ(widget.Dialog(), nullptr);
        EXPECT_FALSE(widget.IsAttached());
    }
}

TEST(WidgetDialog, AfterDestroyTheHandleFindsTheNullWidget)
{
    DemoWindow widget;
    HWND dialog = widget.CreateModelessDialog(nullptr, 100, 60);
    ASSERT_TRUE(dialog);
    const WidgetHandle handle = widget.Handle();
    const WidgetHandle child = widget.fields[0]->Handle();
    EXPECT_EQ(FindWidget(handle), &widget);
    DestroyWindow(dialog);
    uitest::Pump();
    EXPECT_EQ(FindWidget(handle), &LNullWidget::Instance());
    EXPECT_EQ(FindWidget(child), &LNullWidget::Instance());
    EXPECT_FALSE(widget.IsAttached());
    EXPECT_EQ(widget.FirstChild(), nullptr);
}

} // namespace
