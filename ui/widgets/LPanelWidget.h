// LPanelWidget: the multi-column result table of widget windows. It owns the rows, draws a header of
// column titles that sorts the rows when clicked (again on the same column: the other direction), and
// hosts a scroll content widget (id 1) whose list (id 10) paints and selects the rows. The owner sees
// list clicks as notifications of the table.
#pragma once

#include "ui/widgets/LTitledContainerWidget.h"
#include "ui/widgets/WidgetRows.h"

constexpr int32_t kPanelScrollChildId = 1;

// Requests of the table.
constexpr uint32_t kReqDeleteAllRows = 0x060007E9;
constexpr uint32_t kReqDeleteSelectedRows = 0x060007EB;
constexpr uint32_t kReqCellText = 0x080007E9;
constexpr uint32_t kReqRowCount = 0x0C0007E9;
constexpr uint32_t kReqFirstSelectedRow = 0x0C0007EA;
constexpr uint32_t kReqColumnCount = 0x0C0007EB;
constexpr uint32_t kReqSetHeaderAlignment = 0x0E0007EA;
constexpr uint32_t kReqDeleteRow = 0x0E0007EC;
constexpr uint32_t kReqCopyRows = 0x100007E9;
constexpr uint32_t kReqRowUserData = 0x100007EA;
constexpr uint32_t kReqSetRowUserData = 0x120007EC;
constexpr uint32_t kReqSetCellText = 0x120007ED;
constexpr uint32_t kReqSetHeaderBackground = 0x160007E9;
constexpr uint32_t kReqTableEmpty = 0x180007E9;
constexpr uint32_t kReqRowSelected = 0x180007EA;
constexpr uint32_t kReqSetRowSelected = 0x1A0007E9;
constexpr uint32_t kReqAppendRow = 0x360007E9;
constexpr uint32_t kReqSetColumnTitles = 0x360007EA;
constexpr uint32_t kReqAppendRowWithData = 0x360007EB;

// The records the row requests point to.
struct WidgetCellQuery { // 0x080007E9: the text of one cell is written into text
    int32_t row;
    int32_t column;
    wchar_t text[260];
};
struct WidgetRowDataQuery { // 0x100007EA
    int32_t row;
    intptr_t* userData;
};
struct WidgetRowDataWrite { // 0x120007EC
    int32_t row;
    intptr_t userData;
};
struct WidgetCellWrite { // 0x120007ED; the text is cut to 259 characters
    int32_t row;
    int32_t column;
    const wchar_t* text;
};
struct WidgetRowSelection { // 0x180007EA fills selected; 0x1A0007E9 sets it
    int32_t row;
    uint8_t selected;
};
struct WidgetRowAppend { // 0x360007EB
    intptr_t userData;
    const wchar_t* const* texts; // null-terminated, one per column
};

class LPanelWidget : public LTitledContainerWidget {
public:
    LPanelWidget(LContainerWidget* parent, int32_t id, const LRectF& rect);
    LPanelWidget(LContainerWidget* parent, int32_t id);
    ~LPanelWidget() override;

    void Draw(LGraphics& graphics) override;
    int HandleRequest(WidgetRequest request) override;
    int HandleEvent(WidgetEvent event) override;
    // Sizes the font, creates the scroll child with its list and hands the list the rows and the font.
    void OnCreated() override;
    void OnDestroying() override;
    // The scroll child fills everything below the header.
    void Layout() override;
    // The list's clicks reach the owner as notifications of the table.
    void ChildNotify(int32_t childId, int32_t code) override;

    float HeaderHeight();
    // The column at x (own coordinates), -1 without columns.
    int32_t ColumnAt(float x) const;
    WidgetRow* Rows() const { return m_rows; }
    int32_t SortColumn() const { return m_sortColumn; }
    bool IsAscending() const { return m_ascending != 0; }
    int32_t ColumnUnderPointer() const { return m_hotColumn; }
    WidgetHandle ListHandle() const { return m_listHandle; }
    const wchar_t* ColumnTitle(int32_t column) const;

protected:
    int AppendRow(const wchar_t* const* texts, intptr_t userData);
    void RowsChanged();
    // A release on the header column that was pressed sorts by it.
    void SortByColumn(int32_t column);
    void DrawHeader(LGraphics& graphics, const LRectF& area, COLORREF textColour);

    wchar_t (*m_columnTitles)[260] = nullptr;
    WidgetRow* m_rows = nullptr;
    int32_t m_columnCount = 0;
    int32_t m_hotColumn = -1;
    int32_t m_pressedColumn = -1;
    WidgetHandle m_listHandle = 0;
    int32_t m_sortColumn = -1;
    uint8_t m_ascending = 1;
    int32_t m_headerAlignment = 1;
    COLORREF m_headerBackground = kWidgetBackground;
    COLORREF m_separatorColour = 0x646464;
};

LPanelWidget* CreatePanelWidget(LContainerWidget* container, const LRectF& rect);
