#include "ui/layout/DialogButtonRow.h"

#include "ui/layout/LLayoutChoiceCell.h"
#include "ui/layout/LayoutBuilders.h"
#include "ui/window/LWindow.h"

#include <windows.h>

#include <new>

namespace {

const int kButtonIds[3] = {IDOK, IDCANCEL, IDC_DIALOG_HELP};

LCellRecord ButtonRecord(const LWindow* owner)
{
    LCellRecord record;
    record.minWidth = owner ? owner->CharWidthsToPixels(12.0f) : 0;
    record.minHeight = owner ? owner->DialogUnitsToPixelsY(14) : 0;
    record.verticalAlign = 1;
    return record;
}

} // namespace

LLayoutChoiceCell* AddDialogButtonRow(LCellGrid& layout)
{
    LWindow* owner = layout.Owner();
    auto* choice = new (std::nothrow) LLayoutChoiceCell;
    auto* row = new (std::nothrow) LCellGrid(owner);
    auto* column = new (std::nothrow) LBoxLayout(owner);
    if (!choice || !row || !column) {
        delete choice;
        delete row;
        delete column;
        return nullptr;
    }
    const LCellRecord button = ButtonRecord(owner);
    const int gap = owner ? owner->DialogUnitsToPixelsX(4) : 0;
    const int rowWidth = owner ? owner->CharWidthsToPixels(60.0f) : 0;
    row->BeginRow();
    row->AddCell(new (std::nothrow) LCellSpacer(rowWidth - 3 * button.minWidth - 2 * gap, 0, 100, 0));
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            AddSpacer(*row, gap);
        AddControl(*row, kButtonIds[i], button);
    }
    row->EndRow();
    for (int id : kButtonIds)
        AddControl(*column, id, button);
    choice->SetFirst(row);
    choice->SetSecond(column);
    layout.BeginRow();
    LLayoutCell* added = layout.AddCell(choice);
    layout.EndRow();
    return static_cast<LLayoutChoiceCell*>(added);
}
