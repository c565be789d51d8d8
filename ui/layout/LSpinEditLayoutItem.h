// The layout leaf of a spin edit: the up-down (id) and its buddy edit (id + 1) moved together in one
// row with LWindow::MoveSpinEdit, shown and hidden together, and shown only while both items are.
#pragma once

#include "ui/layout/LayoutItems.h"

class LSpinEditLayoutItem : public LIdLayoutCell {
public:
    LSpinEditLayoutItem(int id, const LCellRecord& record) : LIdLayoutCell(id, record) {}

    // The pair keeps its own height (12 dialog units and 2 pixels); the height given is not used.
    void Place(LWindow* window, int x, int y, int width, int height) override;
    void Show(LWindow* window, bool show) override;
    bool IsShown(LWindow* window) override;
    LLayoutCell* Clone() const override { return new LSpinEditLayoutItem(*this); }
};
