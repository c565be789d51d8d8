#include "ui/layout/LayoutBuilders.h"

#include "ui/window/LWindow.h"

namespace {

LCellRecord MakeRecord(int minWidth, int minHeight, int horizontalStretch, int verticalStretch, int horizontalAlign,
                       int verticalAlign)
{
    LCellRecord record;
    record.minWidth = minWidth;
    record.minHeight = minHeight;
    record.horizontalStretch = horizontalStretch;
    record.verticalStretch = verticalStretch;
    record.horizontalAlign = horizontalAlign;
    record.verticalAlign = verticalAlign;
    return record;
}

int UnitsX(const LCellGrid& layout, int units)
{
    return layout.Owner() ? layout.Owner()->DialogUnitsToPixelsX(units) : 0;
}

int UnitsY(const LCellGrid& layout, int units)
{
    return layout.Owner() ? layout.Owner()->DialogUnitsToPixelsY(units) : 0;
}

template <typename Cell>
Cell* Added(LCellGrid& layout, Cell* cell)
{
    return static_cast<Cell*>(layout.AddCell(cell));
}

// Runs add with a row opened for it. A box layout already gives every cell a row of its own:
// opening one there as well would leave an empty row before the cell.
template <typename Add>
auto InRowOfItsOwn(LCellGrid& layout, Add add)
{
    const bool ownRows = dynamic_cast<LBoxLayout*>(&layout) != nullptr;
    if (!ownRows)
        layout.BeginRow();
    auto cell = add();
    if (!ownRows)
        layout.EndRow();
    return cell;
}

LLayoutCell* AddSpacerCell(LCellGrid& layout, int minWidth, int minHeight, int horizontalStretch, int verticalStretch)
{
    LCellSpacer* spacer = new LCellSpacer(minWidth, minHeight, horizontalStretch, verticalStretch);
    return spacer ? layout.AddCell(spacer) : nullptr;
}

} // namespace

LControlLayoutItem* AddControl(LCellGrid& layout, int controlId, const LCellRecord& record)
{
    LControlLayoutItem* item = new LControlLayoutItem(controlId, record);
    return item ? Added(layout, item) : nullptr;
}

LControlLayoutItem* AddControl(LCellGrid& layout, int controlId, int minWidth, int minHeight)
{
    return AddControl(layout, controlId, MakeRecord(minWidth, minHeight, 0, 0, 1, 1));
}

LControlLayoutItem* AddStretchingControl(LCellGrid& layout, int controlId, int minWidth, int minHeight,
                                         int verticalStretch)
{
    return AddControl(layout, controlId, MakeRecord(minWidth, minHeight, 100, verticalStretch, 1, 1));
}

LControlLayoutItem* AddStretchingControlInNewRow(LCellGrid& layout, int controlId, int minWidth, int minHeight,
                                                 int verticalStretch)
{
    return InRowOfItsOwn(layout,
                         [&] { return AddStretchingControl(layout, controlId, minWidth, minHeight, verticalStretch); });
}

LSpinEditLayoutItem* CreateSpinEditLayoutItem(LWindow* owner, int upDownId, int minWidth)
{
    // The height MoveSpinEdit gives the pair.
    const int height = owner ? owner->DialogUnitsToPixelsY(12) + 2 : 0;
    return new LSpinEditLayoutItem(upDownId, MakeRecord(minWidth, height, 0, 0, 0, 1));
}

LLayoutCell* AddSpacer(LCellGrid& layout, int width)
{
    return AddSpacerCell(layout, width, 0, 0, 0);
}

LLayoutCell* AddSpacer(LCellGrid& layout)
{
    return AddSpacer(layout, UnitsX(layout, 4));
}

LLayoutCell* AddHorizontalStretch(LCellGrid& layout)
{
    return AddSpacerCell(layout, 0, 0, 100, 0);
}

LLayoutCell* AddMarginColumn(LCellGrid& layout, int width)
{
    return AddSpacerCell(layout, width, 0, 0, 100);
}

LLayoutCell* AddRowSpacer(LCellGrid& layout, int height, int verticalStretch)
{
    return InRowOfItsOwn(layout, [&] { return AddSpacerCell(layout, 0, height, 100, verticalStretch); });
}

LLayoutCell* AddRowSpacer(LCellGrid& layout, int height)
{
    return AddRowSpacer(layout, height, 0);
}

LLayoutCell* AddRowSpacer(LCellGrid& layout)
{
    return AddRowSpacer(layout, UnitsY(layout, 4));
}

LCellGrid* AddGrid(LCellGrid& layout)
{
    LCellGrid* grid = new LCellGrid(layout.Owner());
    return grid ? Added(layout, grid) : nullptr;
}

LBoxLayout* AddBoxLayout(LCellGrid& layout, LWindow* owner)
{
    LBoxLayout* box = new LBoxLayout(owner);
    return box ? Added(layout, box) : nullptr;
}

LBoxLayoutEmbedded* AddEmbeddedBox(LCellGrid& layout, LWindow* owner)
{
    LBoxLayoutEmbedded* box = new LBoxLayoutEmbedded(owner);
    return box ? Added(layout, box) : nullptr;
}

LBoxLayoutEmbedded* AddEmbeddedBoxInNewRow(LCellGrid& layout, LWindow* owner)
{
    return InRowOfItsOwn(layout, [&] { return AddEmbeddedBox(layout, owner); });
}

LCellGrid* BuildDialogFrame(LCellGrid& layout, LWindow* dialog, int left, int top, int right, int bottom)
{
    layout.Reset(dialog);
    AddRowSpacer(layout, top);
    layout.BeginRow();
    AddMarginColumn(layout, left);
    LCellGrid* inner = AddGrid(layout);
    AddMarginColumn(layout, right);
    layout.EndRow();
    AddRowSpacer(layout, bottom);
    layout.FlushRow();
    return inner;
}

LCellGrid* BuildDialogFrame(LCellGrid& layout, LWindow* dialog)
{
    const int horizontal = dialog ? dialog->DialogUnitsToPixelsX(7) : 0;
    const int vertical = dialog ? dialog->DialogUnitsToPixelsY(7) : 0;
    return BuildDialogFrame(layout, dialog, horizontal, vertical, horizontal, vertical);
}

LWidgetLayoutItem* AddWidget(LCellGrid& layout, int widgetId, const LCellRecord& record)
{
    LWidgetLayoutItem* item = new LWidgetLayoutItem(layout.WidgetOwner(), widgetId, record);
    return item ? Added(layout, item) : nullptr;
}

LLayoutCell* AddWidgetSpacer(LCellGrid& layout)
{
    LWidgetSpacer* spacer = new LWidgetSpacer(0, 0, 100, 0);
    return spacer ? layout.AddCell(spacer) : nullptr;
}

LLayoutCell* AddWidgetSpacer(LCellGrid& layout, int height)
{
    layout.BeginRow();
    LWidgetSpacer* spacer = new LWidgetSpacer(0, height, 100, 0);
    LLayoutCell* added = spacer ? layout.AddCell(spacer) : nullptr;
    layout.EndRow();
    return added;
}

LWidgetBoxLayout* AddWidgetBox(LCellGrid& layout, LLayoutWidget* ownerWidget)
{
    LWidgetBoxLayout* box = new LWidgetBoxLayout(ownerWidget);
    return box ? Added(layout, box) : nullptr;
}

LCellList* AddRow(LCellGrid& layout)
{
    return layout.AppendRow();
}

LLayoutCell* AppendCellToRow(LCellList& row, LLayoutCell* cell)
{
    if (!cell)
        cell = new LCellSpacer(0, 0, 0, 0);
    if (!cell)
        return nullptr;
    cell->SetAutoScale(false);
    row.Append(cell);
    return cell;
}

LWidgetLayoutItem* AddWidgetToRow(LCellList& row, int widgetId, const LCellRecord& record)
{
    LWidgetLayoutItem* item = new LWidgetLayoutItem(row.Widget(), widgetId, record);
    return static_cast<LWidgetLayoutItem*>(item ? AppendCellToRow(row, item) : nullptr);
}

LLayoutCell* AddSpacerToRow(LCellList& row, int width)
{
    LWidgetSpacer* spacer = new LWidgetSpacer(width, 0, 0, 100);
    return spacer ? AppendCellToRow(row, spacer) : nullptr;
}

LGridLayout* AddGridToRow(LCellList& row)
{
    LGridLayout* grid = new LGridLayout(static_cast<LLayoutWidget*>(nullptr));
    return static_cast<LGridLayout*>(grid ? AppendCellToRow(row, grid) : nullptr);
}
