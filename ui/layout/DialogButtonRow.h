// The OK, Cancel and Help row at the foot of a dialog laid out with the cell grid.
#pragma once

class LCellGrid;
class LLayoutChoiceCell;

// Adds, in a row of its own, OK (1), Cancel (2) and Help (9), each 12 character widths wide and 14
// vertical dialog units high: in one row at the right behind a spacer that widens the row to 60
// character widths, or stacked in one column when the dialog is measured narrow. Null without memory.
LLayoutChoiceCell* AddDialogButtonRow(LCellGrid& layout);
