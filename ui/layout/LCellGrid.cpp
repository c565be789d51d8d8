#include "ui/layout/LCellGrid.h"

namespace {

int SpanOf(int span)
{
    return span < 1 ? 1 : span;
}

int SaturatingAdd(int a, int b)
{
    const int64_t sum = static_cast<int64_t>(a) + b;
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

bool SetZeroed(LArray<int>& table, int count)
{
    if (!table.SetCount(static_cast<uint32_t>(count)))
        return false;
    for (int i = 0; i < count; ++i)
        table[i] = 0;
    return true;
}

// Boundaries for the available length: the extra room over the minimum is shared by the cumulative
// stretch; without extra room or stretch the boundaries are the minimum starts.
void SpreadLength(const LArray<int>& starts, const LArray<int>& stretch, int count, int total, int available,
                  LArray<int>& positions)
{
    if (!positions.SetCount(static_cast<uint32_t>(count + 1)) || starts.count < static_cast<uint32_t>(count + 1))
        return;
    const int minimum = starts[count];
    const bool spread = available > minimum && total > 0;
    for (int i = 0; i <= count; ++i) {
        int position = starts[i];
        if (spread)
            position += static_cast<int>(static_cast<int64_t>(available - minimum) * stretch[i] / total);
        positions[i] = position;
    }
}

// Where a cell of the used size goes inside a slot: aligned at its size when smaller, else the slot.
void AlignInSlot(int align, int used, int& start, int& size)
{
    if (used >= size)
        return;
    if (align == 1)
        start += (size - used) / 2;
    else if (align == 2)
        start += size - used;
    size = used;
}

} // namespace

LCellGrid::LCellGrid(LWindow* owner) : LLayoutCell(0, 0, 100, 100, 1, 1), m_owner(owner)
{}

LCellGrid::LCellGrid(LLayoutWidget* widget) : LLayoutCell(0, 0, 100, 100, 1, 1), m_widget(widget)
{}

LCellGrid::~LCellGrid()
{
    ClearRows();
}

template <typename F>
void LCellGrid::ForEachCell(F&& visit) const
{
    int row = 0;
    for (LCellList* list = m_firstRow; list; list = list->Next(), ++row) {
        int column = 0;
        for (LLayoutCell* cell = list->First(); cell; cell = cell->Next()) {
            visit(cell, row, column);
            column += SpanOf(cell->Record().columnSpan);
        }
    }
}

void LCellGrid::BeginRow()
{
    if (m_rowsRunOn) {
        m_pendingRow = AppendRow();
        m_pendingRowListed = 1;
        return;
    }
    FlushRow();
    m_pendingRow = new LCellList;
    m_pendingRowListed = 0;
    if (m_pendingRow)
        m_pendingRow->SetWidget(m_widget);
}

void LCellGrid::EndRow()
{
    if (!m_pendingRow || m_rowsRunOn)
        return;
    if (!m_pendingRowListed) {
        if (m_lastRow)
            m_lastRow->SetNext(m_pendingRow);
        else
            m_firstRow = m_pendingRow;
        m_lastRow = m_pendingRow;
    }
    m_pendingRow = nullptr;
    m_pendingRowListed = 0;
}

LLayoutCell* LCellGrid::AddCell(LLayoutCell* cell)
{
    if (!cell)
        cell = new LCellSpacer(0, 0, 0, 0);
    if (!cell)
        return nullptr;
    if (!m_pendingRow)
        BeginRow();
    if (!m_pendingRow) {
        delete cell;
        return nullptr;
    }
    cell->SetAutoScale(false);
    m_pendingRow->Append(cell);
    return cell;
}

void LCellGrid::FlushRow()
{
    if (m_pendingRow)
        EndRow();
}

void LCellGrid::ClearRows()
{
    if (!m_pendingRowListed)
        delete m_pendingRow;
    m_pendingRow = nullptr;
    m_pendingRowListed = 0;
    LCellList* row = m_firstRow;
    while (row) {
        LCellList* next = row->Next();
        delete row;
        row = next;
    }
    m_firstRow = m_lastRow = nullptr;
}

void LCellGrid::Reset(LWindow* owner)
{
    m_owner = owner;
    ClearRows();
    m_rowCount = m_columnCount = 0;
    m_measured = false;
}

void LCellGrid::ResetToWidget(LLayoutWidget* widget)
{
    m_widget = widget;
    Reset(nullptr);
}

double LCellGrid::FontScale(const LWindow* owner, int availableWidth) const
{
    return m_widget ? WidgetFontScale(m_widget, availableWidth) : DialogFontScale(owner, availableWidth);
}

LCellList* LCellGrid::AppendRow()
{
    LCellList* row = new LCellList;
    if (!row)
        return nullptr;
    row->SetWidget(m_widget);
    if (m_lastRow)
        m_lastRow->SetNext(row);
    else
        m_firstRow = row;
    m_lastRow = row;
    return row;
}

bool LCellGrid::GrowColumns(int count)
{
    const uint32_t old = m_columns.count;
    if (static_cast<uint32_t>(count) <= old)
        return true;
    if (!m_columns.SetCount(static_cast<uint32_t>(count)))
        return false;
    for (uint32_t i = old; i < m_columns.count; ++i)
        m_columns[i] = {1, 0, kFullLayoutScale, 0};
    return true;
}

bool LCellGrid::SetColumnThreshold(int column, double threshold)
{
    if (column < 0 || !GrowColumns(column + 1))
        return false;
    m_columns[column].hasThreshold = 1;
    m_columns[column].threshold = threshold;
    m_measured = false;
    return true;
}

void LCellGrid::SetStackThreshold(double threshold)
{
    m_hasStackThreshold = 1;
    m_stackThreshold = threshold;
    m_measured = false;
}

bool LCellGrid::IsColumnShown(int column) const
{
    return column >= 0 && static_cast<uint32_t>(column) < m_columns.count && m_columns[column].shown;
}

bool LCellGrid::CellTakesPart(const LLayoutCell* cell, int column) const
{
    return cell->IsVisible() && column < m_columnCount && IsColumnShown(column);
}

int LCellGrid::ColumnStart(int index) const
{
    return index >= 0 && static_cast<uint32_t>(index) < m_columnStarts.count ? m_columnStarts[index] : 0;
}

int LCellGrid::RowStart(int index) const
{
    return index >= 0 && static_cast<uint32_t>(index) < m_rowStarts.count ? m_rowStarts[index] : 0;
}

int LCellGrid::ColumnPosition(int index) const
{
    return index >= 0 && static_cast<uint32_t>(index) < m_columnPositions.count ? m_columnPositions[index] : 0;
}

int LCellGrid::RowPosition(int index) const
{
    return index >= 0 && static_cast<uint32_t>(index) < m_rowPositions.count ? m_rowPositions[index] : 0;
}

void LCellGrid::MeasureFull()
{
    Measure(kFullLayoutScale);
}

void LCellGrid::Measure(double scale)
{
    FlushRow();
    for (LCellList* row = m_firstRow; row; row = row->Next())
        row->Measure(scale);

    // The next lower scale at which the layout changes: the largest candidate below this one.
    double next = scale;
    auto consider = [&](double candidate) {
        if (candidate < scale && (next == scale || candidate > next))
            next = candidate;
    };
    ForEachCell([&](LLayoutCell* cell, int, int) {
        if (cell->IsVisible())
            consider(cell->Threshold());
    });

    int rows = 0;
    int columns = 0;
    int rowIndex = 0;
    for (LCellList* row = m_firstRow; row; row = row->Next(), ++rowIndex) {
        int spans = 0;
        int tallest = 1;
        for (LLayoutCell* cell = row->First(); cell; cell = cell->Next()) {
            spans = SaturatingAdd(spans, SpanOf(cell->Record().columnSpan));
            if (cell->Record().rowSpan > tallest)
                tallest = cell->Record().rowSpan;
        }
        if (spans > columns)
            columns = spans;
        if (SaturatingAdd(rowIndex, tallest) > rows)
            rows = SaturatingAdd(rowIndex, tallest);
    }
    m_rowCount = rows;
    m_columnCount = GrowColumns(columns) ? columns : 0;

    for (int c = 0; c < m_columnCount; ++c) {
        ColumnRecord& record = m_columns[c];
        if (!record.hasThreshold)
            continue;
        const uint8_t shown = scale >= record.threshold ? 1 : 0;
        if (shown != record.shown) {
            record.shown = shown;
            record.changed = 1;
        }
        if (shown)
            consider(record.threshold - 0.0001);
    }

    m_stacked = m_hasStackThreshold && m_stackThreshold >= scale ? 1 : 0;
    if (m_hasStackThreshold && !m_stacked)
        consider(m_stackThreshold);

    if (m_stacked)
        MeasureStacked();
    else if (!MeasureTable()) {
        m_rowCount = m_columnCount = 0;
        m_record.minWidth = m_record.minHeight = 0;
    }
    m_threshold = next;
    m_measured = true;
}

void LCellGrid::MeasureStacked()
{
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    ForEachCell([&](LLayoutCell* cell, int, int column) {
        if (!CellTakesPart(cell, column))
            return;
        const LCellRecord& record = cell->Record();
        if (record.minWidth > minWidth)
            minWidth = record.minWidth;
        minHeight = SaturatingAdd(minHeight, record.minHeight);
        if (cell->NaturalWidth() > maxWidth)
            maxWidth = cell->NaturalWidth();
    });
    m_record.minWidth = minWidth;
    m_record.minHeight = minHeight;
    m_record.maxWidth = maxWidth;
    m_record.maxHeight = INT_MAX;
    m_record.horizontalStretch = m_record.verticalStretch = 100;
    m_totalStretch = m_totalVerticalStretch = 100;
}

bool LCellGrid::MeasureTable()
{
    const int columns = m_columnCount;
    const int rows = m_rowCount;
    LArray<int> columnStretch;
    LArray<int> columnExtent;
    LArray<int> rowStretch;
    LArray<int> rowExtent;
    if (!SetZeroed(columnStretch, columns) || !SetZeroed(columnExtent, columns) || !SetZeroed(rowStretch, rows) ||
        !SetZeroed(rowExtent, rows) || !SetZeroed(m_columnStarts, columns + 1) ||
        !SetZeroed(m_columnStretch, columns + 1) || !SetZeroed(m_rowStarts, rows + 1) ||
        !SetZeroed(m_rowStretch, rows + 1))
        return false;
    for (int c = 0; c < columns; ++c)
        columnStretch[c] = INT_MAX;
    for (int r = 0; r < rows; ++r)
        rowStretch[r] = INT_MAX;

    ForEachCell([&](LLayoutCell* cell, int row, int column) {
        if (!CellTakesPart(cell, column))
            return;
        const LCellRecord& record = cell->Record();
        if (record.horizontalStretch < columnStretch[column])
            columnStretch[column] = record.horizontalStretch;
        if (cell->NaturalWidth() > columnExtent[column])
            columnExtent[column] = cell->NaturalWidth();
        if (record.verticalStretch < rowStretch[row])
            rowStretch[row] = record.verticalStretch;
        if (cell->NaturalHeight() > rowExtent[row])
            rowExtent[row] = cell->NaturalHeight();
    });

    // Lines that hold a cell add their weight and extent to the grid's.
    auto total = [](const LArray<int>& stretch, const LArray<int>& extent, int count, int& weight, int& maximum) {
        weight = 0;
        maximum = 0;
        for (int i = 0; i < count; ++i) {
            if (stretch[i] == INT_MAX)
                continue;
            weight = SaturatingAdd(weight, stretch[i]);
            maximum = SaturatingAdd(maximum, extent[i]);
        }
    };
    total(columnStretch, columnExtent, columns, m_totalStretch, m_record.maxWidth);
    total(rowStretch, rowExtent, rows, m_totalVerticalStretch, m_record.maxHeight);
    m_record.horizontalStretch = m_totalStretch;
    m_record.verticalStretch = m_totalVerticalStretch;

    // Starts: single-span cells first, then all; a spanning cell's extra need goes after its last line.
    auto grow = [](LArray<int>& starts, int count, int first, int span, int minimum) {
        const int end = first + span > count ? count : first + span;
        const int need = starts[first] + minimum - starts[end];
        if (need > 0)
            for (int i = end; i <= count; ++i)
                starts[i] = SaturatingAdd(starts[i], need);
    };
    for (int pass = 0; pass < 2; ++pass) {
        ForEachCell([&](LLayoutCell* cell, int row, int column) {
            if (!CellTakesPart(cell, column))
                return;
            const LCellRecord& record = cell->Record();
            const int columnSpan = SpanOf(record.columnSpan);
            const int rowSpan = SpanOf(record.rowSpan);
            if (pass == 1 || columnSpan == 1)
                grow(m_columnStarts, columns, column, columnSpan, record.minWidth);
            if (pass == 1 || rowSpan == 1)
                grow(m_rowStarts, rows, row, rowSpan, record.minHeight);
        });
    }

    for (int c = 0; c < columns; ++c)
        m_columnStretch[c + 1] = m_columnStretch[c] + (columnStretch[c] == INT_MAX ? 0 : columnStretch[c]);
    for (int r = 0; r < rows; ++r)
        m_rowStretch[r + 1] = m_rowStretch[r] + (rowStretch[r] == INT_MAX ? 0 : rowStretch[r]);
    m_record.minWidth = m_columnStarts[columns];
    m_record.minHeight = m_rowStarts[rows];
    return true;
}

void LCellGrid::MeasureWidth(int width)
{
    if (m_stacked) {
        ForEachCell([&](LLayoutCell* cell, int, int column) {
            if (CellTakesPart(cell, column))
                cell->MeasureWidth(width);
        });
        return;
    }
    SpreadLength(m_columnStarts, m_columnStretch, m_columnCount, m_totalStretch, width, m_columnPositions);
    if (m_columnPositions.count < static_cast<uint32_t>(m_columnCount + 1))
        return;
    ForEachCell([&](LLayoutCell* cell, int, int column) {
        if (!CellTakesPart(cell, column))
            return;
        const int end = column + SpanOf(cell->Record().columnSpan);
        const int last = end > m_columnCount ? m_columnCount : end;
        cell->MeasureWidth(m_columnPositions[last] - m_columnPositions[column]);
    });
}

void LCellGrid::FitToWidth(double scale, int width)
{
    double used = scale;
    Measure(used);
    while (m_record.minWidth > width && m_threshold < used) {
        used = m_threshold;
        Measure(used);
    }
    MeasureWidth(width);
}

void LCellGrid::Place(LWindow* window, int x, int y, int width, int height)
{
    LWindow* owner = m_owner ? m_owner : window;
    if (m_autoScale) {
        FitToWidth(FontScale(owner, width), width);
    } else {
        if (!m_measured)
            MeasureFull();
        MeasureWidth(width);
    }
    if (m_stacked)
        PlaceStacked(owner, x, y, width);
    else
        PlaceTable(owner, x, y, height);
    ShowChangedColumns(owner);
}

void LCellGrid::PlaceStacked(LWindow* window, int x, int y, int width)
{
    int top = y;
    ForEachCell([&](LLayoutCell* cell, int, int column) {
        if (!CellTakesPart(cell, column))
            return;
        int left = x;
        int cellWidth = width;
        AlignInSlot(cell->Record().horizontalAlign, cell->NaturalWidth(), left, cellWidth);
        cell->Place(window, left, top, cellWidth, cell->Record().minHeight);
        top = SaturatingAdd(top, cell->Record().minHeight);
    });
}

void LCellGrid::PlaceTable(LWindow* window, int x, int y, int height)
{
    SpreadLength(m_rowStarts, m_rowStretch, m_rowCount, m_totalVerticalStretch, height, m_rowPositions);
    if (m_columnPositions.count < static_cast<uint32_t>(m_columnCount + 1) ||
        m_rowPositions.count < static_cast<uint32_t>(m_rowCount + 1))
        return;
    ForEachCell([&](LLayoutCell* cell, int row, int column) {
        if (!CellTakesPart(cell, column))
            return;
        const LCellRecord& record = cell->Record();
        const int columnEnd = column + SpanOf(record.columnSpan);
        const int rowEnd = row + SpanOf(record.rowSpan);
        int left = x + m_columnPositions[column];
        int cellWidth =
                m_columnPositions[columnEnd > m_columnCount ? m_columnCount : columnEnd] - m_columnPositions[column];
        int top = y + m_rowPositions[row];
        int cellHeight = m_rowPositions[rowEnd > m_rowCount ? m_rowCount : rowEnd] - m_rowPositions[row];
        AlignInSlot(record.horizontalAlign, cell->NaturalWidth(), left, cellWidth);
        AlignInSlot(record.verticalAlign, cell->NaturalHeight(), top, cellHeight);
        cell->Place(window, left, top, cellWidth, cellHeight);
    });
}

void LCellGrid::ShowChangedColumns(LWindow* window)
{
    bool any = false;
    for (int c = 0; c < m_columnCount; ++c)
        any = any || m_columns[c].changed;
    if (!any)
        return;
    ForEachCell([&](LLayoutCell* cell, int, int column) {
        if (column < m_columnCount && m_columns[column].changed && cell->IsVisible())
            cell->Show(window, m_columns[column].shown != 0);
    });
    for (int c = 0; c < m_columnCount; ++c)
        m_columns[c].changed = 0;
}

void LCellGrid::Show(LWindow* window, bool show)
{
    LWindow* owner = m_owner ? m_owner : window;
    ForEachCell([&](LLayoutCell* cell, int, int column) {
        if (cell->IsVisible())
            cell->Show(owner, show && (column >= m_columnCount || IsColumnShown(column)));
    });
}

bool LCellGrid::IsShown(LWindow* window)
{
    LWindow* owner = m_owner ? m_owner : window;
    for (LCellList* row = m_firstRow; row; row = row->Next())
        if (row->IsShown(owner))
            return true;
    return false;
}

LLayoutCell* LCellGrid::FindById(int id)
{
    for (LCellList* row = m_firstRow; row; row = row->Next())
        for (LLayoutCell* cell = row->First(); cell; cell = cell->Next())
            if (LLayoutCell* found = cell->FindById(id))
                return found;
    return nullptr;
}

void LCellGrid::CollectById(int id, LLayoutCellList& list)
{
    ForEachCell([&](LLayoutCell* cell, int, int) { cell->CollectById(id, list); });
}

void LCellGrid::CollectIds(LArray<int>& ids)
{
    ForEachCell([&](LLayoutCell* cell, int, int) { cell->CollectIds(ids); });
}

bool LCellGrid::CopyGrid(const LCellGrid& other)
{
    m_record = other.m_record;
    m_threshold = other.m_threshold;
    m_autoScale = other.m_autoScale;
    m_visible = other.m_visible;
    m_owner = other.m_owner;
    m_widget = other.m_widget;
    m_rowsRunOn = other.m_rowsRunOn;
    m_hasStackThreshold = other.m_hasStackThreshold;
    m_stackThreshold = other.m_stackThreshold;
    if (!GrowColumns(static_cast<int>(other.m_columns.count)))
        return false;
    for (uint32_t i = 0; i < other.m_columns.count; ++i) {
        m_columns[i].hasThreshold = other.m_columns[i].hasThreshold;
        m_columns[i].threshold = other.m_columns[i].threshold;
    }
    for (LCellList* row = other.m_firstRow; row; row = row->Next()) {
        LCellList* copy = row->Clone();
        if (!copy)
            return false;
        if (m_lastRow)
            m_lastRow->SetNext(copy);
        else
            m_firstRow = copy;
        m_lastRow = copy;
    }
    if (other.m_pendingRow && other.m_pendingRowListed) {
        m_pendingRow = m_lastRow; // a row that runs on is the last one
        m_pendingRowListed = 1;
    } else if (other.m_pendingRow) {
        m_pendingRow = other.m_pendingRow->Clone();
        if (!m_pendingRow)
            return false;
    }
    return true;
}

LLayoutCell* LCellGrid::Clone() const
{
    LCellGrid* copy = new LCellGrid(m_owner);
    if (copy && !copy->CopyGrid(*this)) {
        delete copy;
        return nullptr;
    }
    return copy;
}
