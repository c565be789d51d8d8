// The grid variants: LBoxLayout stacks its cells vertically (one row each), LBoxLayoutEmbedded lets
// cells run in one row until the next BeginRow, LGridLayout is the grid of widget layouts (cells it
// takes stop scaling on their own), LWidgetBoxLayout is the running-row box of widget layouts.
#pragma once

#include "ui/layout/LCellGrid.h"

class LBoxLayout : public LCellGrid {
public:
    explicit LBoxLayout(LWindow* owner) : LCellGrid(owner) {}
    // A null cell becomes a spacer; every cell gets a row of its own.
    LLayoutCell* AddCell(LLayoutCell* cell) override;
    LLayoutCell* Clone() const override;
};

class LBoxLayoutEmbedded : public LCellGrid {
public:
    explicit LBoxLayoutEmbedded(LWindow* owner) : LCellGrid(owner) { SetRowsRunOn(); }
    LLayoutCell* Clone() const override;
};

class LGridLayout : public LCellGrid {
public:
    explicit LGridLayout(LLayoutWidget* owner) : LCellGrid(owner) {}
    // A null cell becomes a widget spacer.
    LLayoutCell* AddCell(LLayoutCell* cell) override;
    LLayoutCell* Clone() const override;
};

class LWidgetBoxLayout : public LGridLayout {
public:
    explicit LWidgetBoxLayout(LLayoutWidget* owner) : LGridLayout(owner) { SetRowsRunOn(); }
    LLayoutCell* Clone() const override;
};

// A copy of the grid made through a new object of the same class; null without memory.
template <typename Grid, typename Owner>
LLayoutCell* CloneGrid(const Grid& grid, Owner owner)
{
    Grid* copy = new Grid(owner);
    if (copy && !copy->CopyGrid(grid)) {
        delete copy;
        return nullptr;
    }
    return copy;
}
