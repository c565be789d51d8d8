// The root layout grid of a dialog. This is the grid's outer shape only: bound to its dialog and
// empty, so a dialog's Layout does nothing until the grid has cells to place.
#pragma once

class LWindow;

class LDialogCellGrid {
public:
    explicit LDialogCellGrid(LWindow* owner) : m_owner(owner) {}
    LDialogCellGrid(const LDialogCellGrid&) = delete;
    LDialogCellGrid& operator=(const LDialogCellGrid&) = delete;

    LWindow* Owner() const { return m_owner; }
    // The grid holds cells to lay out.
    bool HasContent() const { return false; }
    // Places the grid's cells in the rectangle (client pixels of the owner).
    void Layout(int, int, int, int) {}
    // Frees the grid's cells; the grid stays bound and empty.
    void Destroy() {}

private:
    LWindow* m_owner;
};
