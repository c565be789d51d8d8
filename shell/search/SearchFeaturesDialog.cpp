#include "shell/search/SearchFeaturesDialog.h"

#include "foundation/text/LString.h"
#include "ui/widgets/LButtonWidget.h"
#include "ui/widgets/LEditWidget.h"
#include "ui/widgets/LLabelWidget.h"
#include "ui/widgets/LPanelWidget.h"
#include "ui/widgets/TextWidgetParts.h"
#include "ui/widgets/WidgetRequests.h"
#include "ui/window/HelpTopics.h"
#include "ui/window/LWindow.h"

#include <cwchar>
#include <new>

namespace {

// A text button that reports its own item id: the plain button widget always reports the one
// button id, which would make Search, Close and Help all act as the help link.
class DialogButtonWidget : public LButtonWidget {
public:
    DialogButtonWidget(LContainerWidget* parent, int32_t id) : LButtonWidget(parent, id) { m_id = id; }
};

// The Search and Close buttons: a filled accent face with a lighter top and a darker bottom edge, white
// text.
class AccentButtonWidget : public DialogButtonWidget {
public:
    using DialogButtonWidget::DialogButtonWidget;

    void Draw(LGraphics& graphics) override
    {
        graphics.FillRectColour(0xCB7043, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height());
        graphics.DrawLineColour(0xEE8A56, m_rect.left, m_rect.top + 0.5f, m_rect.right, m_rect.top + 0.5f, 1.0f);
        graphics.DrawLineColour(0xC26334, m_rect.left, m_rect.bottom - 0.5f, m_rect.right, m_rect.bottom - 0.5f, 1.0f);
        LFontDesc font;
        font.CopyFrom(m_text.font);
        m_text.format.verticalAlignment = LTextFormat::Centre;
        m_text.format.horizontalAlignment = LTextFormat::Centre;
        DrawWidgetText(graphics, m_rect, m_caption, font, m_text.format, m_text.enabled ? 0xFFFFFF : m_disabledColour);
        m_hotRect = m_rect;
    }
};

template <typename Widget>
Widget* CreateCaptioned(LContainerWidget* container, int32_t id, const wchar_t* caption)
{
    Widget* widget = CreateChildWidget<Widget>(container, id);
    if (widget)
        SendRequest(widget, kReqSetText, reinterpret_cast<uintptr_t>(caption));
    return widget;
}

int32_t ReadTableInt(LPanelWidget* table, uint32_t code)
{
    int32_t value = -1;
    if (!table || SendRequest(table, code, &value, sizeof(value)) != kWidgetHandled)
        return -1;
    return value;
}

} // namespace

void SearchFeaturesDialog::SetSearchText(const wchar_t* text)
{
    m_text.assign(text ? text : L"");
    if (m_text.size() > 259)
        m_text.resize(259);
    if (m_keyword)
        SendRequest(m_keyword, kReqSetText, reinterpret_cast<uintptr_t>(m_text.c_str()));
}

int SearchFeaturesDialog::Run(HWND owner)
{
    return RunDialog(owner, kSearchDialogWidth, kSearchDialogHeight);
}

void SearchFeaturesDialog::BuildWidgets()
{
    if (LWidgetDialog* dialog = Dialog())
        SetWindowTextW(dialog->Handle(), L"Search");
    m_label = CreateLabelWidget(this, kSearchDialogLabelId);
    SendRequest(m_label, kReqSetText, reinterpret_cast<uintptr_t>(L"Find Effect or Tool:"));
    m_keyword = CreateEditWidget(this);
    SendRequest(m_keyword, kReqSetCue, reinterpret_cast<uintptr_t>(L"Keyword"));
    SendRequest(m_keyword, kReqSetText, reinterpret_cast<uintptr_t>(m_text.c_str()));
    m_searchButton = CreateCaptioned<AccentButtonWidget>(this, kSearchDialogSearchId, L"Search");
    m_count = CreateLabelWidget(this, kSearchDialogCountId);
    m_table = CreateChildWidget<LPanelWidget>(this, kSearchDialogResultsId);
    const wchar_t* titles[] = {L"Feature", L"Location", nullptr};
    SendRequest(m_table, kReqSetColumnTitles, reinterpret_cast<uintptr_t>(titles));
    m_helpLink = CreateCaptioned<DialogButtonWidget>(this, kSearchDialogHelpLinkId, L"+Search More on Help Pages");
    if (m_helpLink) {
        const COLORREF blue = 0xFFAA4B;
        SendRequest(m_helpLink, kReqSetNormalColour, &blue, sizeof(blue));
    }
    m_close = CreateCaptioned<AccentButtonWidget>(this, IDCANCEL, L"Close");
    m_help = CreateCaptioned<DialogButtonWidget>(this, IDC_DIALOG_HELP, L"Help");
    Layout();
    // Opening runs the search of the text handed in (and logs it).
    SearchKeyword();
}

void SearchFeaturesDialog::OnDestroying()
{
    m_deferred.Cancel();
    m_pendingAction = 0;
    LDialogWindowWidget::OnDestroying();
    m_label = nullptr;
    m_keyword = nullptr;
    m_searchButton = nullptr;
    m_count = nullptr;
    m_table = nullptr;
    m_helpLink = nullptr;
    m_close = nullptr;
    m_help = nullptr;
}

void SearchFeaturesDialog::Layout()
{
    if (!m_label)
        return;
    const float w = m_rect.Width();
    const float h = m_rect.Height();
    const float line = CharHeightsToPixels(1.0f) + 4.0f;
    const float gap = CharWidthsToPixels(1.0f);
    const float button = CharWidthsToPixels(12.0f);
    float y = gap;
    WriteRect(m_label, LRectF{gap, y, w - gap, y + line});
    y += line + 2.0f;
    WriteRect(m_keyword, LRectF{gap, y, w - 2 * gap - button, y + line + 4.0f});
    WriteRect(m_searchButton, LRectF{w - gap - button, y, w - gap, y + line + 4.0f});
    y += line + 4.0f + gap;
    WriteRect(m_count, LRectF{gap, y, w - gap, y + line});
    y += line + 2.0f;
    const float bottomRow = h - gap - line - 4.0f;
    WriteRect(m_table, LRectF{gap, y, w - gap, bottomRow - gap});
    WriteRect(m_helpLink, LRectF{gap, bottomRow, w / 2.0f, bottomRow + line + 4.0f});
    WriteRect(m_help, LRectF{w - 2 * gap - 2 * button, bottomRow, w - 2 * gap - button, bottomRow + line + 4.0f});
    WriteRect(m_close, LRectF{w - gap - button, bottomRow, w - gap, bottomRow + line + 4.0f});
}

std::wstring SearchFeaturesDialog::KeywordText() const
{
    if (!m_keyword)
        return m_text;
    const wchar_t* text = m_keyword->GetText().Text();
    return text ? text : L"";
}

void SearchFeaturesDialog::SearchKeyword()
{
    SetSearchText(KeywordText().c_str());
    m_search.RunSearch(m_text.c_str(), -1);
    ShowResults();
    if (!m_text.empty())
        LogSearchWords(m_text.c_str());
}

std::wstring SearchFeaturesDialog::CountText() const
{
    wchar_t text[80];
    swprintf(text, 80, L"Search Results (%u item/s):", static_cast<unsigned>(m_search.ResultCount()));
    return text;
}

int SearchFeaturesDialog::ResultRows() const
{
    return ReadTableInt(m_table, kReqRowCount);
}

void SearchFeaturesDialog::ShowResults()
{
    if (m_count)
        SendRequest(m_count, kReqSetText, reinterpret_cast<uintptr_t>(CountText().c_str()));
    if (!m_table)
        return;
    SendRequest(m_table, kReqDeleteAllRows);
    intptr_t index = 0;
    for (const FeatureSearchEntry* result = m_search.Results(); result; result = result->next, ++index) {
        const wchar_t* texts[] = {result->texts[0], result->texts[2], nullptr};
        WidgetRowAppend row = {index, texts};
        SendRequest(m_table, kReqAppendRowWithData, &row, sizeof(row));
    }
}

void SearchFeaturesDialog::ChooseRow(int row)
{
    intptr_t index = -1;
    WidgetRowDataQuery query = {row, &index};
    if (!m_table || row < 0 || SendRequest(m_table, kReqRowUserData, &query, sizeof(query)) != kWidgetHandled)
        return;
    const FeatureSearchEntry* result = m_search.Results();
    for (intptr_t i = 0; result && i < index; ++i)
        result = result->next;
    if (!result || index < 0)
        return;
    auto* copy = new (std::nothrow) FeatureSearchEntry(*result);
    if (!copy)
        return;
    copy->next = nullptr;
    PostSearchResult(m_resultOwner, m_resultCode, copy);
    EndDialog(2);
}

void SearchFeaturesDialog::RunPendingAction(void* target)
{
    auto* self = static_cast<SearchFeaturesDialog*>(target);
    const int action = self->m_pendingAction;
    self->m_pendingAction = 0;
    if (action == kSearchDialogResultsId)
        self->ChooseRow(ReadTableInt(self->m_table, kReqFirstSelectedRow));
    else if (action == IDCANCEL)
        self->EndDialog(2);
}

void SearchFeaturesDialog::SearchOnlineHelp()
{
    OpenOnlineHelpSearch(KeywordText().c_str());
}

void SearchFeaturesDialog::ChildNotify(int32_t childId, int32_t code)
{
    switch (childId) {
    case kSearchDialogSearchId:
        SearchKeyword();
        return;
    case kSearchDialogResultsId:
    case IDCANCEL:
        if (childId == kSearchDialogResultsId && ReadTableInt(m_table, kReqFirstSelectedRow) < 0)
            return;
        m_pendingAction = childId;
        if (LWidgetDialog* dialog = Dialog()) {
            m_deferred.SetWindow(dialog->Handle());
            m_deferred.Arm(this);
        }
        return;
    case kSearchDialogHelpLinkId:
        SearchOnlineHelp();
        return;
    default:
        if (HandleCommand(childId))
            return;
        LDialogWindowWidget::ChildNotify(childId, code);
    }
}

bool SearchFeaturesDialog::OnOK()
{
    SearchKeyword();
    return false;
}

void SearchFeaturesDialog::ShowHelp()
{
    OpenHelpTopic(L"appsearchdialoghelp");
}
