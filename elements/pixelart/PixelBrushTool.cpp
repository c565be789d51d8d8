#include "elements/pixelart/PixelBrushTool.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/text/LFormat.h"
#include "graphics/LGraphics.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Rounds halves away from zero into the 32-bit range.
int32_t RoundToCell(float value)
{
    const double rounded = RoundFloat(value);
    if (!(rounded > -2147483648.0))
        return INT32_MIN;
    if (!(rounded < 2147483647.0))
        return INT32_MAX;
    return static_cast<int32_t>(rounded);
}

} // namespace

void PixelWidgetChangeAction::GetName(wchar_t* buffer) const
{
    FormatToBufferW(buffer, int(kUndoNameSize), L"%ls", L"Pixel Widget Change");
}

PixelBrushTool::PixelBrushTool(Element* edited) : Tool(edited, 0, 0, false, false, 1, true)
{}

PixelBrushTool::~PixelBrushTool() = default;

bool PixelBrushTool::IsKeyHeld(int virtualKey) const
{
    return GetKeyState(virtualKey) < 0;
}

void PixelBrushTool::LoadCells(uint32_t count, const PixelCell* chain)
{
    std::vector<PixelCell> cells;
    cells.reserve(count);
    for (const PixelCell* cell = chain; cell; cell = cell->next)
        cells.emplace_back(cell->x, cell->y, cell->colour, cell->alpha);
    LoadCells(cells);
}

void PixelBrushTool::LoadCells(const std::vector<PixelCell>& cells)
{
    m_cells = cells;
    for (PixelCell& cell : m_cells)
        cell.next = nullptr;
    if (m_cells.empty()) {
        SetBox(0, 0, 0, 0, true);
    } else {
        int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
        for (const PixelCell& cell : m_cells) {
            minX = std::min(minX, cell.x), minY = std::min(minY, cell.y);
            maxX = std::max(maxX, cell.x), maxY = std::max(maxY, cell.y);
        }
        SetBox(float(minX) - 1.0f, float(minY) - 1.0f, float(maxX), float(maxY), true);
    }
    RebuildCellShapes(true);
}

bool PixelBrushTool::FollowElementTool(Tool& fresh)
{
    auto* same = dynamic_cast<PixelBrushTool*>(&fresh);
    if (!same || !element || same->element != element || m_dragging || m_painting)
        return false;
    const auto sameCell = [](const PixelCell& a, const PixelCell& b) {
        return a.x == b.x && a.y == b.y && a.colour == b.colour && a.alpha == b.alpha;
    };
    if (!std::equal(m_cells.begin(), m_cells.end(), same->m_cells.begin(), same->m_cells.end(), sameCell))
        LoadCells(same->m_cells);
    m_brushSize = same->m_brushSize;
    return TakeBoxFrom(fresh);
}

PixelCell* PixelBrushTool::GetCells() const
{
    PixelCell* chain = nullptr;
    for (const PixelCell& cell : m_cells) {
        auto* copy = new (std::nothrow) PixelCell(cell.x, cell.y, cell.colour, cell.alpha);
        if (!copy)
            continue;
        copy->next = chain;
        chain = copy;
    }
    return chain;
}

void PixelBrushTool::SetColour(uint32_t colour, uint8_t alpha)
{
    m_paintColour = colour & 0xFFFFFF;
    m_paintAlpha = alpha;
    for (int32_t index : m_selection) {
        PixelCell& cell = m_cells[size_t(index)];
        cell.colour = m_paintColour;
        cell.alpha = alpha;
        if (m_brushes[size_t(index)])
            m_brushes[size_t(index)]->SetColor(LColor{cell.colour, cell.alpha});
    }
}

bool PixelBrushTool::GetSelectionColour(uint32_t& colour, uint8_t& alpha) const
{
    if (m_selection.empty())
        return false;
    const PixelCell& first = m_cells[size_t(m_selection.front())];
    colour = first.colour;
    alpha = first.alpha;
    for (int32_t index : m_selection)
        if (m_cells[size_t(index)].colour != first.colour)
            return false;
    return true;
}

bool PixelBrushTool::SelectInRect(const LRectF& rect)
{
    m_selection.clear();
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const float x = float(m_cells[i].x), y = float(m_cells[i].y);
        if (x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom)
            m_selection.push_back(int32_t(i));
    }
    return !m_selection.empty();
}

void PixelBrushTool::SetArea(const LGdipPath& outline)
{
    if (outline.HasPoints())
        m_area.Assign(outline);
}

int32_t PixelBrushTool::FindCell(int32_t x, int32_t y) const
{
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].x == x && m_cells[i].y == y)
            return int32_t(i);
    return -1;
}

PixelBrushTool::Cell PixelBrushTool::CentreCell(LPointF p) const
{
    // An even footprint has no middle cell: its centre is the cell right and below the point.
    if (m_brushSize % 2 == 0)
        return {RoundToCell(p.x + 0.5f), RoundToCell(p.y + 0.5f)};
    return {RoundToCell(p.x), RoundToCell(p.y)};
}

std::vector<int32_t> PixelBrushTool::HitCells(LPointF p) const
{
    std::vector<int32_t> hits;
    const Cell c = CentreCell(p);
    const int32_t n = std::max(m_brushSize, 1), half = n / 2;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            const int32_t found = FindCell(c.x - half + i, c.y - half + j);
            if (found >= 0)
                hits.push_back(found);
        }
    std::sort(hits.begin(), hits.end());
    return hits;
}

bool PixelBrushTool::InArea(float x, float y) const
{
    return !m_area.HasPoints() || m_area.ContainsPoint(x, y);
}

std::vector<PixelBrushTool::Cell> PixelBrushTool::InterpolatePoints(LPointF p) const
{
    std::vector<Cell> points;
    const Cell a = CentreCell(m_lastPoint), b = CentreCell(p);
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    const int64_t step = std::max(m_brushSize, 1);
    const int64_t span = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    const int64_t count = (span + step - 1) / step;
    Cell previous = a;
    for (int64_t i = 1; i <= count; ++i) {
        const float t = float(i) / float(count);
        const Cell q = {RoundToCell(float(a.x) + float(RoundFloat(float(dx) * t))),
                        RoundToCell(float(a.y) + float(RoundFloat(float(dy) * t)))};
        if (q.x == previous.x && q.y == previous.y)
            continue;
        if (!InArea(float(q.x), float(q.y)))
            continue;
        points.push_back(q);
        previous = q;
    }
    return points;
}

bool PixelBrushTool::IsFar(LPointF p, bool continuing) const
{
    if (!continuing || m_cells.empty())
        return false;
    const int32_t n = m_brushSize;
    return n < std::abs(RoundToCell(p.x - m_lastPoint.x)) || n < std::abs(RoundToCell(p.y - m_lastPoint.y));
}

bool PixelBrushTool::RecolourCell(int32_t index)
{
    if (index < 0 || size_t(index) >= m_cells.size())
        return false;
    PixelCell& cell = m_cells[size_t(index)];
    if (cell.colour == m_paintColour && cell.alpha == m_paintAlpha)
        return false;
    cell.colour = m_paintColour;
    cell.alpha = m_paintAlpha;
    return true;
}

bool PixelBrushTool::PaintCell(int32_t x, int32_t y)
{
    const int32_t found = FindCell(x, y);
    if (found >= 0)
        return RecolourCell(found);
    m_cells.emplace_back(x, y, m_paintColour, m_paintAlpha);
    return true;
}

bool PixelBrushTool::PaintFootprint(Cell centre)
{
    bool changedAny = false;
    const int32_t n = m_brushSize, half = n / 2;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            const int32_t x = centre.x - half + i, y = centre.y - half + j;
            if (x < 0 || y < 0 || !InArea(float(x), float(y)))
                continue;
            changedAny |= PaintCell(x, y);
        }
    return changedAny;
}

void PixelBrushTool::PaintAt(LPointF p, bool continuing)
{
    const Cell c = {RoundToCell(p.x), RoundToCell(p.y)};
    if (c.x < 0 || c.y < 0)
        return;
    const bool distant = IsFar(p, continuing);
    bool changedAny = false;
    if (m_brushSize <= 1 && !distant) {
        if (!InArea(p.x, p.y))
            return;
        changedAny = PaintCell(c.x, c.y);
    } else if (m_brushSize <= 1) {
        for (const Cell& q : InterpolatePoints(p))
            if (q.x >= 0 && q.y >= 0)
                changedAny |= PaintCell(q.x, q.y);
    } else if (!distant) {
        changedAny = PaintFootprint(CentreCell(p));
    } else {
        // A position painted earlier in this call is found as a cell of the paint colour.
        for (const Cell& q : InterpolatePoints(p))
            changedAny |= PaintFootprint(q);
    }
    if (changedAny)
        RebuildCellShapes(true);
}

void PixelBrushTool::EraseAt(LPointF p, bool continuing)
{
    const Cell c = {RoundToCell(p.x), RoundToCell(p.y)};
    if (c.x < 0 || c.y < 0)
        return;
    const bool distant = IsFar(p, continuing);
    std::vector<bool> marked(m_cells.size(), false);
    bool any = false;
    auto markAt = [&](int32_t x, int32_t y) {
        const int32_t found = FindCell(x, y);
        if (found >= 0)
            marked[size_t(found)] = any = true;
    };
    auto markFootprint = [&](Cell centre) {
        const int32_t n = std::max(m_brushSize, 1), half = n / 2;
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j)
                markAt(centre.x - half + i, centre.y - half + j);
    };
    if (m_brushSize <= 1 && !distant) {
        markAt(c.x, c.y);
    } else if (m_brushSize <= 1) {
        for (const Cell& q : InterpolatePoints(p))
            markAt(q.x, q.y);
    } else if (!distant) {
        markFootprint(CentreCell(p));
    } else {
        for (const Cell& q : InterpolatePoints(p))
            markFootprint(q);
    }
    if (!any)
        return;
    RemoveMarkedCells(marked);
    RebuildCellShapes(true);
}

void PixelBrushTool::RemoveMarkedCells(const std::vector<bool>& marked)
{
    std::vector<int32_t> newIndex(m_cells.size(), -1);
    size_t kept = 0;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        if (i < marked.size() && marked[i])
            continue;
        newIndex[i] = int32_t(kept);
        m_cells[kept++] = m_cells[i];
    }
    m_cells.resize(kept);
    std::vector<int32_t> selection;
    for (int32_t index : m_selection)
        if (newIndex[size_t(index)] >= 0)
            selection.push_back(newIndex[size_t(index)]);
    m_selection = std::move(selection);
    RebuildCellShapes(false);
}

bool PixelBrushTool::IsSelected(int32_t index) const
{
    return std::find(m_selection.begin(), m_selection.end(), index) != m_selection.end();
}

bool PixelBrushTool::IsSelectedCellAt(LPointF p) const
{
    const int32_t x = RoundToCell(p.x), y = RoundToCell(p.y);
    for (int32_t index : m_selection)
        if (m_cells[size_t(index)].x == x && m_cells[size_t(index)].y == y)
            return true;
    return false;
}

void PixelBrushTool::SetCellSquare(size_t index, int32_t x, int32_t y)
{
    if (!m_squares[index])
        return;
    m_squares[index]->Reset();
    m_squares[index]->AddRectangle(float(x), float(y), 1.0f, 1.0f);
}

void PixelBrushTool::RebuildCellShapes(bool clearSelection)
{
    m_squares.clear();
    m_brushes.clear();
    m_squares.resize(m_cells.size());
    m_brushes.resize(m_cells.size());
    for (size_t i = 0; i < m_cells.size(); ++i) {
        m_squares[i].reset(new (std::nothrow) LGdipPath());
        SetCellSquare(i, m_cells[i].x, m_cells[i].y);
        m_brushes[i].reset(new (std::nothrow) LSolidBrush());
        if (m_brushes[i])
            m_brushes[i]->FromColor(m_cells[i].colour, m_cells[i].alpha);
    }
    if (clearSelection)
        m_selection.clear();
}

PixelBrushTool::Cell PixelBrushTool::DragOffset(float x, float y) const
{
    return {RoundToCell(x - 0.5f - m_dragStart.x), RoundToCell(y - 0.5f - m_dragStart.y)};
}

bool PixelBrushTool::HitTestHandle(float x, float y)
{
    m_hoveredCell = FindCell(RoundToCell(x - 0.5f), RoundToCell(y - 0.5f));
    return m_hoveredCell >= 0;
}

bool PixelBrushTool::OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut)
{
    changedOut = false;
    const LPointF p = {x - 0.5f, y - 0.5f};
    const std::vector<int32_t> hits = HitCells(p);
    const std::vector<int32_t> selectedAtPress = m_selection;
    bool handled = false;
    if (IsKeyHeld(VK_CONTROL)) {
        // Ctrl picks cells one by one; a duplicate under a picked cell is deleted.
        const std::vector<int32_t> selectedBefore = m_selection;
        auto wasSelected = [&](int32_t index) {
            return std::find(selectedBefore.begin(), selectedBefore.end(), index) != selectedBefore.end();
        };
        std::vector<bool> marked(m_cells.size(), false);
        for (int32_t h : hits) {
            bool found = false;
            for (size_t i = 0; i < m_cells.size(); ++i) {
                if (int32_t(i) == h || wasSelected(int32_t(i)) || m_cells[i].x != m_cells[size_t(h)].x ||
                    m_cells[i].y != m_cells[size_t(h)].y)
                    continue;
                marked[i] = found = true;
                break;
            }
            if (!wasSelected(h) && !found)
                m_selection.push_back(h);
        }
        RemoveMarkedCells(marked);
        handled = true;
    } else if (IsKeyHeld(VK_MENU)) {
        // Alt takes the cells under the pointer out of the selection.
        if (!hits.empty() && !m_selection.empty()) {
            std::vector<int32_t> rest;
            for (int32_t index : m_selection)
                if (std::find(hits.begin(), hits.end(), index) == hits.end())
                    rest.push_back(index);
            handled = rest.size() != m_selection.size();
            m_selection = std::move(rest);
        }
    } else {
        m_snapshot = m_cells;
        switch (m_mode) {
        case kPixelModeErase:
            EraseAt(p, false);
            m_painting = true;
            m_lastPoint = p;
            handled = true;
            break;
        case kPixelModeDraw:
            m_selection.clear();
            PaintAt(p, false);
            m_painting = true;
            m_lastPoint = p;
            handled = true;
            break;
        case kPixelModeMove: {
            if (hits.empty())
                break;
            bool selectedHit = false;
            for (int32_t h : hits)
                selectedHit |= IsSelected(h);
            if (!selectedHit)
                m_selection = hits;
            m_dragging = true;
            ShowToolCursor(ToolCursor::Grab);
            m_dragStart = p;
            handled = true;
            break;
        }
        default:
            break;
        }
    }
    if (m_selection != selectedAtPress)
        selectionChanged = true;
    needsRedraw = handled;
    return handled;
}

bool PixelBrushTool::OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void*, const void*,
                                 const SelectionBox*)
{
    changedOut = false;
    needsRedraw = true;
    m_hoverPoint = {-1, -1};
    const LPointF p = {x - 0.5f, y - 0.5f};
    if (m_dragging) {
        // Only the squares follow the pointer; the cells move on release.
        const Cell d = DragOffset(x, y);
        for (int32_t index : m_selection) {
            const PixelCell& cell = m_cells[size_t(index)];
            SetCellSquare(size_t(index), cell.x + d.x, cell.y + d.y);
        }
        return true;
    }
    if (m_painting) {
        if (m_mode == kPixelModeDraw)
            PaintAt(p, true);
        else if (m_mode == kPixelModeErase)
            EraseAt(p, true);
        m_lastPoint = p;
        return true;
    }
    const bool cellThere = FindCell(RoundToCell(p.x), RoundToCell(p.y)) >= 0;
    const bool ctrl = IsKeyHeld(VK_CONTROL), alt = IsKeyHeld(VK_MENU);
    if (cellThere || ctrl || alt) {
        m_hoverCursorSet = true;
        if (!cellThere || m_mode != kPixelModeMove)
            ShowToolCursor(ToolCursor::Cross);
        else if (ctrl || (alt && IsSelectedCellAt(p)))
            ShowToolCursor(ToolCursor::Hand);
        else
            ShowToolCursor(ToolCursor::OpenHand);
    } else if (m_hoverCursorSet) {
        m_hoverCursorSet = false;
        ShowToolCursor(ToolCursor::Cross);
    }
    m_hoverPoint = p;
    return true;
}

bool PixelBrushTool::OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut)
{
    bool ended = false;
    if (m_dragging) {
        const Cell d = DragOffset(x, y);
        for (int32_t index : m_selection) {
            PixelCell& cell = m_cells[size_t(index)];
            cell.x += d.x;
            cell.y += d.y;
            SetCellSquare(size_t(index), cell.x, cell.y);
        }
        m_dragging = false;
        ShowToolCursor(ToolCursor::OpenHand);
        ended = true;
    } else if (m_painting) {
        m_painting = false;
        ended = true;
    }
    if (ended) {
        m_undo.Add(new (std::nothrow) PixelWidgetChangeAction(this, m_snapshot, m_cells));
        if (m_cells.empty())
            m_mode = kPixelModeDraw;
    }
    needsRedraw = ended;
    changedOut = ended;
    return true;
}

bool PixelBrushTool::HandleCommand(int code, bool& needsRedraw, bool& changedOut)
{
    bool done = false;
    if (code == kPixelCommandUndo && m_undo.undoneCount < m_undo.GetCount()) {
        m_undo.Undo();
        done = true;
    } else if (code == kPixelCommandRedo && m_undo.undoneCount > 0) {
        m_undo.Redo();
        done = true;
    }
    needsRedraw = changedOut = done;
    return done;
}

void PixelBrushTool::FillFootprint(LGraphics& graphics, Cell centre, uint32_t colour, uint8_t alpha) const
{
    LSolidBrush brush;
    brush.FromColor(colour, alpha);
    const int32_t n = std::max(m_brushSize, 1), half = n / 2;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            const int32_t x = centre.x - half + i, y = centre.y - half + j;
            if (x >= 0 && y >= 0)
                graphics.FillRect(float(x), float(y), 1.0f, 1.0f, brush);
        }
}

void PixelBrushTool::DrawOverlay(LGraphics& graphics)
{
    if (!m_selection.empty()) {
        LGdipPath outline;
        for (int32_t index : m_selection)
            if (m_squares[size_t(index)])
                outline.AddPath(*m_squares[size_t(index)], false);
        DrawSelectionOutline(graphics, outline);
    }
    if (m_hoverPoint.x != -1.0f)
        FillFootprint(graphics, CentreCell(m_hoverPoint), 0x464646, 220);
}

void PixelBrushTool::DrawContent(LGraphics& graphics, bool highlight)
{
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_squares[i] && m_brushes[i])
            graphics.FillPath(*m_squares[i], *m_brushes[i]);
    if (highlight && m_hoveredCell >= 0 && size_t(m_hoveredCell) < m_cells.size()) {
        const PixelCell& cell = m_cells[size_t(m_hoveredCell)];
        FillFootprint(graphics, {cell.x, cell.y}, 0x00FFFF, 128);
    }
}
