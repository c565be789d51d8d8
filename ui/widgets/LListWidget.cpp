#include "ui/widgets/LListWidget.h"

#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "ui/widgets/TextWidgetParts.h"
#include "ui/widgets/WidgetRequests.h"

#include <cstring>

namespace {

bool ListKeyHeld(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

} // namespace

LListWidget::LListWidget(LContainerWidget* parent, int32_t id) : LWidget(parent, id)
{
    m_font.Set(kWidgetFontFace, 1.0f, LFontDesc::UnitPixels, 0);
}

void LListWidget::OnCreated()
{
    m_hoverColour = 0x404040;
    m_selectionColour = 0x7D7D7D;
    m_fontHeight = CharHeightsToPixels(1.0f);
    m_font.Set(m_font.faceName, m_fontHeight, LFontDesc::UnitPixels, m_font.style);
    SetRowPadding(0.3f);
}

void LListWidget::SetRowPadding(float padding)
{
    m_rowHeight = m_fontHeight + 2.0f * CharHeightsToPixels(padding);
}

int32_t LListWidget::RowAt(float y) const
{
    if (m_rowHeight == 0.0f)
        return 0;
    if (y < 0.0f)
        return -1;
    return static_cast<int32_t>(y / m_rowHeight);
}

void LListWidget::InvalidateRowStrip(int32_t index)
{
    if (index < 0)
        return;
    const float top = m_rect.top + static_cast<float>(index) * m_rowHeight;
    InvalidateRect(LRectF{m_rect.left, top, m_rect.right, top + m_rowHeight});
}

int LListWidget::HandleRequest(WidgetRequest request)
{
    switch (request.code) {
    case kReqSetColumnCount:
        m_columnCount = static_cast<int32_t>(request.data);
        Invalidate();
        return kWidgetHandled;
    case kReqSetCellAlignment:
        m_textAlignment = static_cast<int32_t>(request.data);
        Invalidate();
        return kWidgetHandled;
    case kReqSetFont:
        return WriteFontRequest(request, m_font, nullptr);
    case kReqSetRowList:
        m_rows = request.size == sizeof(WidgetRow**) ? reinterpret_cast<WidgetRow**>(request.data) : nullptr;
        m_hoveredRow = m_pressedRow = -1;
        Invalidate();
        return kWidgetHandled;
    case kReqContentHeight:
        if (!request.data)
            return kWidgetMissingData;
        *reinterpret_cast<float*>(request.data) = m_rowHeight * static_cast<float>(CountWidgetRows(Rows()));
        return kWidgetHandled;
    case kReqSetRowPadding: {
        float padding = 0.0f;
        const uint32_t bits = static_cast<uint32_t>(request.data);
        static_assert(sizeof(padding) == sizeof(bits), "a float travels as its 32 bits");
        std::memcpy(&padding, &bits, sizeof(padding));
        SetRowPadding(padding);
        Invalidate();
        return kWidgetHandled;
    }
    default:
        return LWidget::HandleRequest(request);
    }
}

int LListWidget::HandleEvent(WidgetEvent event)
{
    int32_t x = 0;
    int32_t y = 0;
    if (!ReadEventPoint(event, x, y))
        return kWidgetNotHandled;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    switch (event.code) {
    case kEvLeftDown:
        OnPress(fx, fy);
        return kWidgetHandled;
    case kEvLeftUp:
        OnRelease(fx, fy);
        return kWidgetHandled;
    case kEvDoubleClick:
        OnDoubleClick(fx, fy);
        return kWidgetHandled;
    case kEvPointerMove:
        OnHover(fx, fy);
        return kWidgetHandled;
    default:
        return kWidgetNotHandled;
    }
}

void LListWidget::OnHover(float, float y)
{
    const int32_t row = RowAt(y);
    if (row == m_hoveredRow)
        return;
    InvalidateRowStrip(m_hoveredRow);
    m_hoveredRow = row;
    InvalidateRowStrip(row);
}

void LListWidget::OnPress(float, float y)
{
    m_hoveredRow = m_pressedRow = RowAt(y);
}

void LListWidget::OnRelease(float, float y)
{
    m_hoveredRow = RowAt(y);
    WidgetRow* row = m_hoveredRow >= 0 ? WidgetRowAt(Rows(), static_cast<uint32_t>(m_hoveredRow)) : nullptr;
    if (row && m_hoveredRow == m_pressedRow) {
        if (ListKeyHeld(VK_CONTROL)) {
            SetWidgetRowSelected(*row, !row->selected);
        } else if (ListKeyHeld(VK_SHIFT)) {
            SelectWidgetRowRange(Rows(), static_cast<uint32_t>(m_hoveredRow));
        } else {
            DeselectAllWidgetRows(Rows());
            SetWidgetRowSelected(*row, true);
        }
        Invalidate();
    }
    m_pressedRow = -1;
    NotifyParent();
}

void LListWidget::OnDoubleClick(float, float y)
{
    DeselectAllWidgetRows(Rows());
    const int32_t index = RowAt(y);
    if (WidgetRow* row = index >= 0 ? WidgetRowAt(Rows(), static_cast<uint32_t>(index)) : nullptr)
        SetWidgetRowSelected(*row, true);
    Invalidate();
    NotifyParent();
}

void LListWidget::DrawRowBackground(LGraphics& graphics, const WidgetRow& row, int32_t index, float y)
{
    const LRectF strip{m_rect.left, y, m_rect.right, y + m_rowHeight};
    if (row.selected)
        FillWidgetRect(graphics, strip, m_selectionColour);
    else if (index == m_hoveredRow)
        FillWidgetRect(graphics, strip, m_hoverColour);
}

void LListWidget::Draw(LGraphics& graphics)
{
    graphics.SetFont(m_font);
    const int32_t columns = m_columnCount > 1 ? m_columnCount : 1;
    m_columnWidth = m_rect.Width() / static_cast<float>(columns);
    const float inset = CharWidthsToPixels(0.8f);
    LTextFormat format;
    format.horizontalAlignment = m_textAlignment;
    format.verticalAlignment = LTextFormat::Centre;
    format.wrap = 1;
    format.trimming = LTextFormat::TrimEllipsisCharacter;
    format.clip = 1;
    LSolidBrush white;
    white.FromRgb(0xFFFFFF);
    float y = m_rect.top;
    int32_t index = 0;
    for (const WidgetRow* row = Rows(); row; row = row->next, ++index, y += m_rowHeight) {
        DrawRowBackground(graphics, *row, index, y);
        for (uint32_t column = 0; column < row->cellCount; ++column) {
            const float left = m_rect.left + static_cast<float>(column) * m_columnWidth;
            const LRectF cell{left + inset, y, left + m_columnWidth - inset, y + m_rowHeight};
            graphics.DrawString(cell, row->cells[column].text, format, white);
        }
    }
}

WidgetHandle LListScrollWidget::CreateContent()
{
    LListWidget* list = CreateChildWidget<LListWidget>(this, kListWidgetId);
    return list ? list->Handle() : 0;
}
