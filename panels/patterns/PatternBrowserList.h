// The grid of the process-wide pattern list: square cells, each tiled with its pattern, the selected one
// covered in translucent blue and framed. A click on a cell selects it and sends the owner the list's
// command.
#pragma once

#include "ui/controls/LScrollPanel.h"

#include <cstdint>

class LImage;

class PatternBrowserList : public LScrollPanel {
public:
    // Settings flags.
    static constexpr uint32_t kTileCells = 1;
    static constexpr uint32_t kSquareCells = 2;
    static constexpr uint32_t kFixedCellSize = 4;

    // Flags, the preset cell size in pixels and the command sent to the owner on a new selection.
    void Configure(uint32_t flags, int cellWidth, int cellHeight, int command);

    // Columns, rows and cell size for a client size and n patterns (sizes of at least 1; otherwise the
    // content is 10000 x 10000).
    void Measure(int clientWidth, int clientHeight, uint32_t count);
    // The pattern index at a client point, or -1 outside the grid.
    int IndexAt(int x, int y) const;
    // Adds a 32-bit copy of the image at the front and selects it, or selects the listed entry with the
    // same pixels; tells the owner. False when the copy cannot be made (the list is unchanged).
    bool AddUserImage(LImage& image);
    // Selects the entry and scrolls it into view.
    void Select(int index);

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    int Command() const { return m_command; }

    void DrawContent(LGraphics& graphics, int& contentHeight, int& contentWidth, bool measureOnly) override;
    void OnLButtonDown(int x, int y) override;

private:
    void NotifyOwner();

    uint32_t m_flags = kTileCells | kSquareCells;
    int m_presetWidth = 64;
    int m_presetHeight = 64;
    int m_columns = 1;
    int m_rows = 0;
    int m_cellWidth = 64;
    int m_cellHeight = 64;
    int m_command = 0;
};
