// A search window built from widgets, run as a widget dialog and driven only by posted key and mouse
// messages to its host window, as a user would: Tab order, typing with the caret, selection, the
// clipboard, result links, a sortable table and its scroll bar.
#include "ui/widgets/LButtonWidget.h"
#include "ui/widgets/LEditWidget.h"
#include "ui/widgets/LLabelWidget.h"
#include "ui/widgets/LLinkWidget.h"
#include "ui/widgets/LListWidget.h"
#include "ui/widgets/LPanelWidget.h"
#include "ui/widgets/LScrollWidget.h"
#include "ui/widgets/LWidgetDialog.h"
#include "ui/widgets/WidgetRequests.h"

#include "foundation/system/Clipboard.h"
#include "testsupport/ClipboardTestSupport.h"
#include "testsupport/HeldKey.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const bool kGdiplusSearchDialog = RegisterGdiplusSession();

constexpr int32_t kFirstResultId = 301;
constexpr int32_t kSecondResultId = 302;

class SearchWindow : public LDialogWindowWidget {
public:
    LLabelWidget* label = nullptr;
    LEditWidget* edit = nullptr;
    LSearchItemWidget* results[2] = {};
    LPanelWidget* table = nullptr;
    LButtonWidget* more = nullptr;
    std::vector<std::pair<int32_t, int32_t>> notifications;

    void BuildWidgets() override
    {
        label = CreateLabelWidget(this, 300);
        SendRequest(label, kReqSetText, reinterpret_cast<uintptr_t>(L"Keyword"));
        edit = CreateEditWidget(this);
        SendRequest(edit, kReqSetCue, reinterpret_cast<uintptr_t>(L"Search Features"));
        results[0] = CreateSearchItemWidget(this, kFirstResultId, L"Blur");
        results[1] = CreateSearchItemWidget(this, kSecondResultId, L"Crop");
        table = CreatePanelWidget(this, LRectF{0, 0, 0, 0});
        const wchar_t* titles[] = {L"Feature", L"Where", nullptr};
        SendRequest(table, kReqSetColumnTitles, reinterpret_cast<uintptr_t>(titles));
        more = CreateButtonWidget(this);
        SendRequest(more, kReqSetText, reinterpret_cast<uintptr_t>(L"+Search More on Help Pages"));
        Layout();
    }
    void Layout() override
    {
        const float w = m_rect.Width();
        const float h = m_rect.Height();
        if (!label)
            return;
        WriteRect(label, LRectF{10, 5, w - 10, 25});
        WriteRect(edit, LRectF{10, 30, w - 10, 55});
        WriteRect(results[0], LRectF{10, 60, w / 2 - 5, 85});
        WriteRect(results[1], LRectF{w / 2 + 5, 60, w - 10, 85});
        WriteRect(table, LRectF{10, 90, w - 10, h - 40});
        WriteRect(more, LRectF{10, h - 35, w - 10, h - 10});
    }
    void ChildNotify(int32_t childId, int32_t code) override
    {
        notifications.emplace_back(childId, code);
        LDialogWindowWidget::ChildNotify(childId, code);
    }
    int Count(int32_t id) const
    {
        int n = 0;
        for (const auto& notification : notifications)
            n += notification.first == id ? 1 : 0;
        return n;
    }
};

class SearchDialogTest : public ClipboardTest {
protected:
    SearchWindow window;
    HWND dialog = nullptr;
    HWND host = nullptr;

    void SetUp() override
    {
        ClipboardTest::SetUp();
        dialog = window.CreateModelessDialog(nullptr, 300, 240);
        ASSERT_TRUE(dialog);
        uitest::Pump();
        host = GetDlgItem(dialog, kWidgetHostItemId);
        ASSERT_TRUE(host);
        ShowWindow(dialog, SW_SHOWNA);
        uitest::Pump();
    }
    void TearDown() override
    {
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        uitest::Pump();
        ClipboardTest::TearDown();
    }

    void Post(UINT message, WPARAM wparam, LPARAM lparam)
    {
        PostMessageW(host, message, wparam, lparam);
        uitest::Pump();
    }
    void Key(UINT key) { Post(WM_KEYDOWN, key, 1); }
    void Type(const wchar_t* text)
    {
        for (const wchar_t* unit = text; *unit; ++unit)
            Post(WM_CHAR, *unit, 1);
    }
    void Click(int x, int y)
    {
        Post(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        Post(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    void Wheel(int x, int y, int delta)
    {
        POINT point = {x, y};
        ClientToScreen(host, &point);
        Post(WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(point.x, point.y));
    }
    WidgetHandle Focus() const { return window.FocusHandle(); }
    std::wstring FirstFeature() const { return window.table->Rows()->cells[0].text; }
};

} // namespace

TEST_F(SearchDialogTest, KeysAndPointerDriveTheWholeWindow)
{
    // The keyword field is the first stop and shows its cue while empty.
    ASSERT_EQ(Focus(), window.edit->Handle());
    EXPECT_TRUE(window.edit->IsBlinking());

    // Typing moves the caret and tells the owner after every character.
    Type(L"soft blur");
    EXPECT_STREQ(window.edit->GetText().Text(), L"soft blur");
    EXPECT_EQ(window.edit->Buffer().caret, 9u);
    EXPECT_EQ(window.Count(kEditWidgetId), 9);

    // Ctrl+Shift+Left selects the last word; Ctrl+C copies it; End and Ctrl+V paste it.
    {
        HeldKey ctrl(VK_CONTROL);
        HeldKey shift(VK_SHIFT);
        Key(VK_LEFT);
    }
    EXPECT_EQ(window.edit->Buffer().SelectionMin(), 5u);
    EXPECT_EQ(window.edit->Buffer().SelectionMax(), 9u);
    {
        HeldKey ctrl(VK_CONTROL);
        Key('C');
    }
    LString copied;
    ASSERT_TRUE(GetClipboardText(copied));
    EXPECT_STREQ(copied.Text(), L"blur");
    Key(VK_END);
    Type(L" ");
    {
        HeldKey ctrl(VK_CONTROL);
        Key('V');
    }
    EXPECT_STREQ(window.edit->GetText().Text(), L"soft blur blur");
    // Ctrl+Backspace removes the last word and the space before it.
    {
        HeldKey ctrl(VK_CONTROL);
        Key(VK_BACK);
    }
    EXPECT_STREQ(window.edit->GetText().Text(), L"soft blur");

    // Tab walks the results, the table and the button, then wraps to the field.
    Key(VK_TAB);
    EXPECT_EQ(Focus(), window.results[0]->Handle());
    EXPECT_TRUE(window.HasFocusCue());
    Key(VK_TAB);
    EXPECT_EQ(Focus(), window.results[1]->Handle());
    // Enter on a result is its click and leaves the dialog open.
    Key(VK_RETURN);
    EXPECT_EQ(window.Count(kSecondResultId), 1);
    EXPECT_TRUE(IsWindow(dialog));
    Key(VK_TAB);
    Key(VK_TAB);
    EXPECT_EQ(Focus(), window.more->Handle());
    Key(VK_TAB);
    EXPECT_EQ(Focus(), window.edit->Handle());
    EXPECT_EQ(window.edit->Buffer().SelectionMax(), 9u); // the keyboard selects the whole field

    // A click on a result link notifies and focuses it.
    const LRectF first = window.results[0]->Rect();
    Click(static_cast<int>(first.left + 10), static_cast<int>(first.top + 10));
    EXPECT_EQ(window.Count(kFirstResultId), 1);
    EXPECT_EQ(Focus(), window.results[0]->Handle());

    // A click in the field puts the caret near the pointer.
    const LRectF field = window.edit->Rect();
    Click(static_cast<int>(field.right - 5), static_cast<int>(field.top + 10));
    EXPECT_EQ(Focus(), window.edit->Handle());
    EXPECT_EQ(window.edit->Buffer().caret, 9u);
    EXPECT_FALSE(window.edit->Buffer().HasSelection());
}

TEST_F(SearchDialogTest, TheTableSortsScrollsAndSelectsWithThePointer)
{
    for (int i = 0; i < 30; ++i) {
        wchar_t name[16];
        wsprintfW(name, L"feature %02d", 29 - i);
        const wchar_t* texts[] = {name, i % 2 ? L"Effects" : L"Tools", nullptr};
        SendRequest(window.table, kReqAppendRow, reinterpret_cast<uintptr_t>(texts));
    }
    const LRectF table = window.table->Rect();
    auto* scroll = static_cast<LScrollWidget*>(window.table->FindChild(kPanelScrollChildId));
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->IsVerticalBarShown());
    EXPECT_EQ(FirstFeature(), L"feature 29");

    // A click on the first header sorts ascending, a second one descending.
    const int headerY = static_cast<int>(table.top + 5);
    Click(static_cast<int>(table.left + 20), headerY);
    EXPECT_EQ(FirstFeature(), L"feature 00");
    Click(static_cast<int>(table.left + 20), headerY);
    EXPECT_EQ(FirstFeature(), L"feature 29");
    EXPECT_FALSE(window.table->IsAscending());

    // The wheel scrolls the rows; the bar's lower arrow scrolls back by the scroll step.
    const int listX = static_cast<int>(table.left + 30);
    const int listY = static_cast<int>(table.top + window.table->HeaderHeight() + 30);
    Wheel(listX, listY, -WHEEL_DELTA);
    const int32_t scrolled = scroll->OffsetY();
    EXPECT_LT(scrolled, 0);
    const LRectF view = scroll->ViewRect();
    const float thickness = scroll->BarThickness();
    const int arrowX = static_cast<int>(table.left + view.right + thickness / 2);
    const int arrowY = static_cast<int>(table.top + scroll->Rect().bottom - thickness / 2);
    Post(WM_MOUSEMOVE, 0, MAKELPARAM(arrowX, arrowY));
    Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(arrowX, arrowY));
    Post(WM_LBUTTONUP, 0, MAKELPARAM(arrowX, arrowY));
    EXPECT_EQ(scroll->OffsetY(), scrolled - 20);

    // A click on a row selects it, under the scroll offset, and the owner hears of it from the table.
    const auto* list = static_cast<const LListWidget*>(FindWidget(window.table->ListHandle()));
    const int notificationsBefore = window.Count(kTitledContainerId);
    Click(listX, listY);
    const int32_t row =
            static_cast<int32_t>((listY - table.top - scroll->Rect().top - scroll->OffsetY()) / list->RowHeight());
    EXPECT_EQ(FirstSelectedWidgetRow(window.table->Rows()), row);
    EXPECT_EQ(window.Count(kTitledContainerId), notificationsBefore + 1);
}
