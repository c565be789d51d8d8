// A grid of layout cells in rows. Building: BeginRow, AddCell, EndRow (the grid owns the cells).
// Measuring at a font scale works out the column and row starts, the stretch weights and the
// grid's own minimum and maximum size; placing shares the extra room by the stretch weights and
// places every cell in its slot by its alignment. Columns may carry a scale threshold below which
// they are hidden, and a grid with a stack threshold turns into one stacked column at and below it.
#pragma once

#include "ui/layout/LLayoutCell.h"

#include <cstddef>

class LCellGrid : public LLayoutCell {
public:
    // Minimum 0 x 0, stretch 100 both ways, centred. The owner is the dialog whose units convert
    // lengths; a widget layout has a widget as owner instead.
    explicit LCellGrid(LWindow* owner);
    explicit LCellGrid(LLayoutWidget* widget);
    explicit LCellGrid(std::nullptr_t) : LCellGrid(static_cast<LWindow*>(nullptr)) {}
    ~LCellGrid() override;

    void MeasureFull() override;
    void Measure(double scale) override;
    void MeasureWidth(int width) override;
    void Place(LWindow* window, int x, int y, int width, int height) override;
    void Show(LWindow* window, bool show) override;
    bool IsShown(LWindow* window) override;
    LLayoutCell* FindById(int id) override;
    void CollectById(int id, LLayoutCellList& list) override;
    void CollectIds(LArray<int>& ids) override;
    LLayoutCell* Clone() const override;
    // The widget rule when the owner is a widget, else the dialog rule.
    double FontScale(const LWindow* owner, int availableWidth) const override;

    // Building. BeginRow closes an open row and opens a new one; EndRow appends the open row to the
    // grid; AddCell appends the cell (taken over; null adds an empty spacer) to the open row, opening
    // one when none is open, and turns the cell's auto-scale off. AddCell answers the cell appended,
    // null without memory (the cell is then deleted).
    virtual void BeginRow();
    virtual void EndRow();
    virtual LLayoutCell* AddCell(LLayoutCell* cell);
    // Closes a row that is still open.
    void FlushRow();
    // Deletes every row, the open one included.
    void ClearRows();
    // Binds the grid to a new owner and empties it.
    void Reset(LWindow* owner);
    // A new empty row at the end of the rows, not opened (filled directly); null without memory.
    LCellList* AppendRow();
    // Binds the grid to a widget as owner and empties it.
    void ResetToWidget(LLayoutWidget* widget);

    // Measures at the scale and, while the grid is wider than the width and a lower scale can
    // change it, again at that scale; then spreads the width over the columns.
    void FitToWidth(double scale, int width);

    // The column is hidden when measured below the threshold.
    bool SetColumnThreshold(int column, double threshold);
    // The grid turns into one stacked column when measured at or below the threshold.
    void SetStackThreshold(double threshold);

    LWindow* Owner() const { return m_owner; }
    LLayoutWidget* WidgetOwner() const { return m_widget; }
    bool HasContent() const { return m_firstRow || m_pendingRow; }
    LCellList* FirstRow() const { return m_firstRow; }
    bool IsMeasured() const { return m_measured; }
    bool IsStacked() const { return m_stacked != 0; }
    int RowCount() const { return m_rowCount; }
    int ColumnCount() const { return m_columnCount; }
    bool IsColumnShown(int column) const;
    // Column and row starts of the last measure (count + 1 entries), and the boundaries of the last
    // width pass and placing.
    int ColumnStart(int index) const;
    int RowStart(int index) const;
    int ColumnPosition(int index) const;
    int RowPosition(int index) const;

    // Copies the cell part, the owner, the settings and every row into this empty grid; false
    // without memory.
    bool CopyGrid(const LCellGrid& other);

protected:
    // Rows that run on: BeginRow appends the new row to the grid at once and EndRow does nothing,
    // so cells go into one row until the next BeginRow.
    void SetRowsRunOn() { m_rowsRunOn = 1; }

    LWindow* m_owner = nullptr;
    LLayoutWidget* m_widget = nullptr;

private:
    struct ColumnRecord {
        uint8_t shown;
        uint8_t hasThreshold;
        double threshold;
        uint8_t changed;
    };

    bool GrowColumns(int count);
    bool CellTakesPart(const LLayoutCell* cell, int column) const;
    void MeasureStacked();
    bool MeasureTable();
    void PlaceStacked(LWindow* window, int x, int y, int width);
    // Columns were spread over the width by MeasureWidth; the rows are spread over the height here.
    void PlaceTable(LWindow* window, int x, int y, int height);
    void ShowChangedColumns(LWindow* window);
    template <typename F>
    void ForEachCell(F&& visit) const;

    LCellList* m_pendingRow = nullptr;
    uint8_t m_pendingRowListed = 0; // the open row is already in the grid's rows
    uint8_t m_rowsRunOn = 0;
    bool m_measured = false;
    int m_rowCount = 0;
    int m_columnCount = 0;
    LArray<int> m_columnStarts;
    LArray<int> m_columnStretch; // cumulative
    LArray<int> m_columnPositions;
    LArray<int> m_rowStarts;
    LArray<int> m_rowStretch; // cumulative
    LArray<int> m_rowPositions;
    LCellList* m_firstRow = nullptr;
    LCellList* m_lastRow = nullptr;
    LArray<ColumnRecord> m_columns;
    uint8_t m_hasStackThreshold = 0;
    double m_stackThreshold = kFullLayoutScale;
    uint8_t m_stacked = 0;
    int m_totalStretch = 0;
    int m_totalVerticalStretch = 0;
};
