// The operations with which dialogs, option panels and widget windows fill a layout. Each makes
// the new cell and hands it to the layout, which owns it; each answers the new cell (or grid, or
// row), null without memory. Lengths without a value are taken in dialog units of the layout's owner.
#pragma once

#include "ui/layout/LayoutContainers.h"
#include "ui/layout/LayoutItems.h"

// Dialog layouts.
LControlLayoutItem* AddControl(LCellGrid& layout, int controlId, const LCellRecord& record);
// Centred, without stretch.
LControlLayoutItem* AddControl(LCellGrid& layout, int controlId, int minWidth, int minHeight);
// Stretches horizontally (100) and vertically by the weight given.
LControlLayoutItem* AddStretchingControl(LCellGrid& layout, int controlId, int minWidth, int minHeight,
                                         int verticalStretch);
LControlLayoutItem* AddStretchingControlInNewRow(LCellGrid& layout, int controlId, int minWidth, int minHeight,
                                                 int verticalStretch);
// The cell of a spin edit (up-down id, edit id + 1) at least minWidth wide and as high as the pair
// is placed; not yet in a layout (null without memory).
LSpinEditLayoutItem* CreateSpinEditLayoutItem(LWindow* owner, int upDownId, int minWidth);
LLayoutCell* AddSpacer(LCellGrid& layout, int width);
// 4 horizontal dialog units wide.
LLayoutCell* AddSpacer(LCellGrid& layout);
LLayoutCell* AddHorizontalStretch(LCellGrid& layout);
LLayoutCell* AddMarginColumn(LCellGrid& layout, int width);
// A row of its own holding a spacer of the height (4 vertical dialog units without one), stretching
// across; a vertical weight of 100 makes it the filler that takes the spare height.
LLayoutCell* AddRowSpacer(LCellGrid& layout, int height, int verticalStretch);
LLayoutCell* AddRowSpacer(LCellGrid& layout, int height);
LLayoutCell* AddRowSpacer(LCellGrid& layout);
LCellGrid* AddGrid(LCellGrid& layout);
LBoxLayout* AddBoxLayout(LCellGrid& layout, LWindow* owner);
LBoxLayoutEmbedded* AddEmbeddedBox(LCellGrid& layout, LWindow* owner);
LBoxLayoutEmbedded* AddEmbeddedBoxInNewRow(LCellGrid& layout, LWindow* owner);
// Binds the layout to the dialog (emptying it) and frames a nested grid with margins: a top row
// spacer, a row of left margin, the grid and right margin, a bottom row spacer. The nested grid
// receives the dialog's items. Without margins, 7 dialog units on every side.
LCellGrid* BuildDialogFrame(LCellGrid& layout, LWindow* dialog, int left, int top, int right, int bottom);
LCellGrid* BuildDialogFrame(LCellGrid& layout, LWindow* dialog);

// Widget layouts: the cells place children of the layout's owner widget.
LWidgetLayoutItem* AddWidget(LCellGrid& layout, int widgetId, const LCellRecord& record);
LLayoutCell* AddWidgetSpacer(LCellGrid& layout);
LLayoutCell* AddWidgetSpacer(LCellGrid& layout, int height);
LWidgetBoxLayout* AddWidgetBox(LCellGrid& layout, LLayoutWidget* ownerWidget);
// Rows filled directly; every cell appended to such a row stops scaling on its own.
LCellList* AddRow(LCellGrid& layout);
LWidgetLayoutItem* AddWidgetToRow(LCellList& row, int widgetId, const LCellRecord& record);
LLayoutCell* AddSpacerToRow(LCellList& row, int width);
LGridLayout* AddGridToRow(LCellList& row);
// Appends the cell (taken over; null appends an empty spacer).
LLayoutCell* AppendCellToRow(LCellList& row, LLayoutCell* cell);
