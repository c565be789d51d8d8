// The root layout grid of a dialog or panel, bound to its dialog. In mode 1 (the default) it
// measures at the dialog's font scale for the width it is placed in; in any other mode at the full
// scale, so that every column shows and nothing stacks.
#pragma once

#include "ui/layout/LCellGrid.h"

class LDialogCellGrid : public LCellGrid {
public:
    explicit LDialogCellGrid(LWindow* owner) : LCellGrid(owner) {}

    double FontScale(const LWindow* owner, int availableWidth) const override;
    LLayoutCell* Clone() const override;

    int Mode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }

    // Places the grid's cells in the rectangle (client pixels of the owner).
    void Layout(int x, int y, int width, int height) { Place(m_owner, x, y, width, height); }
    // Frees the grid's cells; the grid stays bound and empty.
    void Destroy() { ClearRows(); }

private:
    int m_mode = 1;
};
