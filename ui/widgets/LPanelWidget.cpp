#include "ui/widgets/LPanelWidget.h"

#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "ui/widgets/LListWidget.h"
#include "ui/widgets/WidgetRequests.h"

#include <cstring>
#include <new>

namespace {

uint32_t CountTextList(const wchar_t* const* texts)
{
    uint32_t count = 0;
    if (texts)
        while (texts[count])
            ++count;
    return count;
}

template <typename Record>
const Record* PanelWriteRecord(WidgetRequest& request)
{
    if (!request.data || !CheckRequestStruct(request, true, sizeof(Record)))
        return nullptr;
    return reinterpret_cast<const Record*>(request.data);
}

} // namespace

LPanelWidget::LPanelWidget(LContainerWidget* parent, int32_t id, const LRectF& rect)
        : LTitledContainerWidget(parent, id, rect)
{
    m_headerBackground = m_text.enabled ? m_text.background : m_text.disabledBackground;
}

LPanelWidget::LPanelWidget(LContainerWidget* parent, int32_t id) : LPanelWidget(parent, id, LRectF{0, 0, 0, 0})
{}

LPanelWidget::~LPanelWidget()
{
    DeleteWidgetRows(m_rows);
    delete[] m_columnTitles;
}

void LPanelWidget::OnCreated()
{
    LTitledContainerWidget::OnCreated();
    CreateChildWidget<LListScrollWidget>(this, kPanelScrollChildId);
    LContainerWidget* scroll = static_cast<LContainerWidget*>(FindChild(kPanelScrollChildId));
    if (!scroll)
        return;
    WidgetRequest rows;
    rows.code = kReqSetRowList;
    rows.data = reinterpret_cast<uintptr_t>(&m_rows);
    rows.size = sizeof(WidgetRow**);
    SendRequestToChild(scroll, kListWidgetId, rows);
    WidgetRequest font;
    font.code = kReqSetFont;
    font.data = reinterpret_cast<uintptr_t>(&m_text.font);
    font.size = sizeof(LFontDesc);
    SendRequestToChild(scroll, kListWidgetId, font);
    WidgetRequest handle;
    handle.code = kReqHandle;
    handle.data = reinterpret_cast<uintptr_t>(&m_listHandle);
    handle.size = sizeof(WidgetHandle);
    SendRequestToChild(scroll, kListWidgetId, handle);
    Layout();
}

void LPanelWidget::OnDestroying()
{
    LTitledContainerWidget::OnDestroying();
    m_listHandle = 0;
}

float LPanelWidget::HeaderHeight()
{
    return CharHeightsToPixels(0.7f) + m_text.font.size;
}

int32_t LPanelWidget::ColumnAt(float x) const
{
    if (m_columnCount <= 0 || m_rect.Width() <= 0.0f)
        return -1;
    const int32_t column = static_cast<int32_t>(x / (m_rect.Width() / static_cast<float>(m_columnCount)));
    return column;
}

const wchar_t* LPanelWidget::ColumnTitle(int32_t column) const
{
    return column >= 0 && column < m_columnCount ? m_columnTitles[column] : L"";
}

void LPanelWidget::Layout()
{
    const LRectF area{0.0f, HeaderHeight(), m_rect.Width() - 1.0f, m_rect.Height() - 1.0f};
    WriteChildRect(this, kPanelScrollChildId, area);
}

void LPanelWidget::ChildNotify(int32_t, int32_t code)
{
    NotifyParent(code);
}

void LPanelWidget::RowsChanged()
{
    WidgetRequest relayout;
    relayout.code = kReqRunLayout;
    SendRequestToChild(this, kPanelScrollChildId, relayout);
    Invalidate();
}

int LPanelWidget::AppendRow(const wchar_t* const* texts, intptr_t userData)
{
    const uint32_t count = CountTextList(texts);
    if (count != static_cast<uint32_t>(m_columnCount))
        return kWidgetNotHandled;
    if (!AppendWidgetRow(m_rows, texts, count, userData))
        return kWidgetNotHandled;
    RowsChanged();
    return kWidgetHandled;
}

void LPanelWidget::SortByColumn(int32_t column)
{
    if (column == m_sortColumn) {
        m_ascending = m_ascending ? 0 : 1;
    } else {
        m_sortColumn = column;
        m_ascending = 1;
    }
    SortWidgetRows(m_rows, static_cast<uint32_t>(m_sortColumn), m_ascending != 0);
    Invalidate();
}

int LPanelWidget::HandleRequest(WidgetRequest request)
{
    switch (request.code) {
    case kReqDeleteAllRows:
        if (m_rows) {
            DeleteWidgetRows(m_rows);
            RowsChanged();
        }
        return kWidgetHandled;
    case kReqDeleteSelectedRows:
        if (DeleteSelectedWidgetRows(m_rows))
            RowsChanged();
        return kWidgetHandled;
    case kReqCellText: {
        if (!request.data)
            return kWidgetMissingData;
        auto* query = reinterpret_cast<WidgetCellQuery*>(request.data);
        const WidgetRow* row = query->row >= 0 ? WidgetRowAt(m_rows, static_cast<uint32_t>(query->row)) : nullptr;
        if (!row || query->column < 0 || static_cast<uint32_t>(query->column) >= row->cellCount)
            return kWidgetNotHandled;
        CopyWidgetText(query->text, row->cells[query->column].text);
        return kWidgetHandled;
    }
    case kReqRowCount:
    case kReqFirstSelectedRow:
    case kReqColumnCount: {
        if (!request.data)
            return kWidgetMissingData;
        int32_t value = m_columnCount;
        if (request.code == kReqRowCount)
            value = static_cast<int32_t>(CountWidgetRows(m_rows));
        else if (request.code == kReqFirstSelectedRow)
            value = FirstSelectedWidgetRow(m_rows);
        *reinterpret_cast<int32_t*>(request.data) = value;
        return kWidgetHandled;
    }
    case kReqSetHeaderAlignment:
        m_headerAlignment = static_cast<int32_t>(request.data);
        Invalidate();
        return kWidgetHandled;
    case kReqSetCellAlignment:
    case kReqSetRowPadding:
        return SendRequestToChild(this, kPanelScrollChildId, request);
    case kReqDeleteRow:
        if (DeleteWidgetRowAt(m_rows, static_cast<uint32_t>(request.data)))
            RowsChanged();
        return kWidgetHandled;
    case kReqCopyRows:
        if (!request.data || request.size != sizeof(WidgetRow*))
            return kWidgetWrongSize;
        return CopyWidgetRows(m_rows, *reinterpret_cast<WidgetRow**>(request.data)) ? kWidgetHandled
                                                                                    : kWidgetNotHandled;
    case kReqRowUserData: {
        if (!request.data || !CheckRequestStruct(request, false, sizeof(WidgetRowDataQuery)))
            return kWidgetNotHandled;
        const auto* query = reinterpret_cast<const WidgetRowDataQuery*>(request.data);
        const WidgetRow* row = query->row >= 0 ? WidgetRowAt(m_rows, static_cast<uint32_t>(query->row)) : nullptr;
        if (!row || !query->userData)
            return kWidgetNotHandled;
        *query->userData = row->userData;
        return kWidgetHandled;
    }
    case kReqSetRowUserData: {
        const auto* record = PanelWriteRecord<WidgetRowDataWrite>(request);
        WidgetRow* row = record && record->row >= 0 ? WidgetRowAt(m_rows, static_cast<uint32_t>(record->row)) : nullptr;
        if (row)
            row->userData = record->userData;
        return record ? kWidgetHandled : kWidgetNotHandled;
    }
    case kReqSetCellText: {
        const auto* record = PanelWriteRecord<WidgetCellWrite>(request);
        WidgetRow* row = record && record->row >= 0 ? WidgetRowAt(m_rows, static_cast<uint32_t>(record->row)) : nullptr;
        if (row && record->column >= 0 && static_cast<uint32_t>(record->column) < row->cellCount) {
            CopyWidgetText(row->cells[record->column].text, record->text);
            Invalidate();
        }
        return record ? kWidgetHandled : kWidgetNotHandled;
    }
    case kReqSetFont: {
        bool changed = false;
        const int result = WriteFontRequest(request, m_text.font, &changed);
        if (result == kWidgetHandled) {
            if (LWidget* list = FindWidget(m_listHandle); !IsNullOrRootWidget(list))
                list->HandleRequest(request);
            Layout();
            Invalidate();
        }
        return result;
    }
    case kReqSetHeaderBackground:
        m_headerBackground = RequestColour(request);
        Invalidate();
        return kWidgetHandled;
    case kReqTableEmpty:
        return AnswerBool(request, m_rows == nullptr);
    case kReqRowSelected: {
        if (!request.data)
            return kWidgetMissingData;
        auto* query = reinterpret_cast<WidgetRowSelection*>(request.data);
        const WidgetRow* row = query->row >= 0 ? WidgetRowAt(m_rows, static_cast<uint32_t>(query->row)) : nullptr;
        if (!row)
            return kWidgetNotHandled;
        query->selected = row->selected;
        return kWidgetHandled;
    }
    case kReqSetRowSelected: {
        if (!request.data)
            return kWidgetMissingData;
        const auto* record = reinterpret_cast<const WidgetRowSelection*>(request.data);
        WidgetRow* row = record->row >= 0 ? WidgetRowAt(m_rows, static_cast<uint32_t>(record->row)) : nullptr;
        if (row) {
            SetWidgetRowSelected(*row, record->selected != 0);
            Invalidate();
        }
        return kWidgetHandled;
    }
    case kReqAppendRow:
        return AppendRow(reinterpret_cast<const wchar_t* const*>(request.data), 0);
    case kReqAppendRowWithData: {
        if (!request.data)
            return kWidgetMissingData;
        const auto* record = reinterpret_cast<const WidgetRowAppend*>(request.data);
        return AppendRow(record->texts, record->userData);
    }
    case kReqSetColumnTitles: {
        const auto* texts = reinterpret_cast<const wchar_t* const*>(request.data);
        const uint32_t count = CountTextList(texts);
        wchar_t(*titles)[260] = nullptr;
        if (count) {
            titles = new (std::nothrow) wchar_t[count][260];
            if (!titles)
                return kWidgetNotHandled;
            for (uint32_t i = 0; i < count; ++i)
                CopyWidgetText(titles[i], texts[i]);
        }
        delete[] m_columnTitles;
        m_columnTitles = titles;
        m_columnCount = static_cast<int32_t>(count);
        m_sortColumn = m_hotColumn = m_pressedColumn = -1;
        if (LWidget* list = FindWidget(m_listHandle); !IsNullOrRootWidget(list))
            SendRequest(list, kReqSetColumnCount, static_cast<uintptr_t>(count));
        Invalidate();
        return kWidgetHandled;
    }
    default:
        return LTitledContainerWidget::HandleRequest(request);
    }
}

int LPanelWidget::HandleEvent(WidgetEvent event)
{
    const int childResult = LContainerWidget::HandleEvent(event);
    if (childResult != kWidgetNotHandled || EventCategory(event.code) != kEventPointer)
        return childResult;
    int32_t x = 0;
    int32_t y = 0;
    if (!ReadEventPoint(event, x, y))
        return kWidgetNotHandled;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const bool inHeader = fy > 0.0f && fy <= HeaderHeight();
    const bool enabled = m_text.enabled != 0;
    switch (event.code) {
    case kEvLeftDown:
        if (!enabled) {
            NotifyParent();
            return kWidgetHandled;
        }
        if (inHeader)
            m_hotColumn = m_pressedColumn = ColumnAt(fx);
        else
            m_pressedColumn = -1;
        return kWidgetHandled;
    case kEvPointerMove:
        if (enabled)
            m_hotColumn = ColumnAt(fx);
        return kWidgetHandled;
    case kEvLeftUp:
        if (!enabled || !inHeader)
            return kWidgetHandled;
        m_hotColumn = ColumnAt(fx);
        if (m_hotColumn >= 0 && m_hotColumn == m_pressedColumn)
            SortByColumn(m_hotColumn);
        m_pressedColumn = -1;
        return kWidgetHandled;
    default:
        return kWidgetNotHandled;
    }
}

void LPanelWidget::DrawHeader(LGraphics& graphics, const LRectF& area, COLORREF textColour)
{
    const float headerHeight = HeaderHeight();
    const float columnWidth = area.Width() / static_cast<float>(m_columnCount);
    const float inset = CharWidthsToPixels(0.8f);
    LTextFormat format;
    format.horizontalAlignment = m_headerAlignment;
    format.verticalAlignment = LTextFormat::Centre;
    format.wrap = 1;
    format.trimming = LTextFormat::TrimEllipsisCharacter;
    format.clip = 1;
    graphics.SetFont(m_text.font);
    LSolidBrush text;
    text.FromRgb(textColour);
    for (int32_t column = 0; column < m_columnCount; ++column) {
        const float left = area.left + static_cast<float>(column) * columnWidth;
        const LRectF title{left + inset, area.top, left + columnWidth - inset, area.top + headerHeight};
        graphics.DrawString(title, m_columnTitles[column], format, text);
        if (column == m_sortColumn) {
            // A small triangle near the right edge: up when ascending, down when descending.
            const float size = headerHeight * 0.25f;
            const float right = left + columnWidth - inset / 2.0f;
            const float middle = area.top + headerHeight / 2.0f;
            LPointF points[3];
            if (m_ascending) {
                points[0] = LPointF{right - size, middle + size / 2.0f};
                points[1] = LPointF{right, middle + size / 2.0f};
                points[2] = LPointF{right - size / 2.0f, middle - size / 2.0f};
            } else {
                points[0] = LPointF{right - size, middle - size / 2.0f};
                points[1] = LPointF{right, middle - size / 2.0f};
                points[2] = LPointF{right - size / 2.0f, middle + size / 2.0f};
            }
            graphics.FillTriangleColour(m_text.textColour, points);
        }
        if (column > 0)
            graphics.FillRectColour(m_separatorColour, left, area.top, 1.0f, area.Height());
    }
    graphics.FillRectColour(m_separatorColour, area.left, area.top + headerHeight, area.Width(), 1.0f);
}

void LPanelWidget::Draw(LGraphics& graphics)
{
    const bool enabled = m_text.enabled != 0;
    FillWidgetRect(graphics, m_rect, m_headerBackground);
    if (m_columnCount > 0)
        FillWidgetRect(graphics, LRectF{m_rect.left, m_rect.top, m_rect.right, m_rect.top + HeaderHeight()},
                       m_headerBackground);
    LContainerWidget::Draw(graphics);
    if (m_columnCount > 0)
        DrawHeader(graphics, m_rect, enabled ? kWidgetText : m_text.disabledTextColour);
    FrameWidgetRect(graphics, m_rect, enabled ? m_secondColour : kWidgetBackground);
}

LPanelWidget* CreatePanelWidget(LContainerWidget* container, const LRectF& rect)
{
    auto* panel = new (std::nothrow) LPanelWidget(container, kTitledContainerId, rect);
    if (panel)
        AddChildWidget(container, panel);
    return panel;
}
