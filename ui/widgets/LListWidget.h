// LListWidget: the rows of the widget table. It paints the rows it is given (the table owns them),
// tracks the hovered row and selects rows with the pointer: a plain click selects one row, Ctrl+click
// toggles a row and Shift+click selects a range. Every release notifies the parent.
#pragma once

#include "ui/widgets/LScrollWidget.h"
#include "ui/widgets/WidgetRows.h"

#include "foundation/text/LFontDesc.h"

constexpr int32_t kListWidgetId = 10;

constexpr uint32_t kReqSetColumnCount = 0x0E0007E9;
constexpr uint32_t kReqSetCellAlignment = 0x0E0007EB;
constexpr uint32_t kReqSetRowList = 0x120007E9;
constexpr uint32_t kReqSetRowPadding = 0x220007E9;

class LListWidget : public LWidget {
public:
    LListWidget(LContainerWidget* parent, int32_t id = kListWidgetId);

    void Draw(LGraphics& graphics) override;
    int HandleRequest(WidgetRequest request) override;
    // Left down, left up, double click and pointer moves; other events are not handled.
    int HandleEvent(WidgetEvent event) override;
    // Colours, the font height of one character and a row padding of 0.3 character heights.
    void OnCreated() override;

    // Fills the row's strip with the selection colour when it is selected, else with the hover colour
    // when it is the hovered row.
    virtual void DrawRowBackground(LGraphics& graphics, const WidgetRow& row, int32_t index, float y);
    virtual void OnHover(float x, float y);
    virtual void OnPress(float x, float y);
    virtual void OnRelease(float x, float y);
    virtual void OnDoubleClick(float x, float y);

    // The row index at y (own coordinates), truncated; 0 when the row height is 0, -1 above the list.
    int32_t RowAt(float y) const;
    WidgetRow* Rows() const { return m_rows ? *m_rows : nullptr; }
    float RowHeight() const { return m_rowHeight; }
    int32_t HoveredRow() const { return m_hoveredRow; }
    int32_t PressedRow() const { return m_pressedRow; }
    int32_t ColumnCount() const { return m_columnCount; }
    int32_t CellAlignment() const { return m_textAlignment; }

protected:
    void InvalidateRowStrip(int32_t index);
    void SetRowPadding(float padding);

    WidgetRow** m_rows = nullptr;
    LFontDesc m_font;
    float m_fontHeight = 0.0f;
    float m_rowHeight = 1.0f;
    float m_columnWidth = 1.0f;
    int32_t m_columnCount = 0;
    int32_t m_hoveredRow = -1;
    int32_t m_pressedRow = -1;
    COLORREF m_hoverColour = 0x404040;
    COLORREF m_selectionColour = 0x7D7D7D;
    int32_t m_textAlignment = 0;
};

// The scroll widget of the table: its content is an LListWidget (id 10).
class LListScrollWidget : public LScrollContentWidget {
public:
    using LScrollContentWidget::LScrollContentWidget;

    WidgetHandle CreateContent() override;
};
