#include "elements/pixelart/PixelArtBrushElement.h"

#include "document/bases/ElementFactory.h"
#include "elements/pixelart/PixelBrushTool.h"
#include "foundation/geometry/LNumeric.h"

#include <new>

namespace {

// Rounds halves away from zero and keeps the result a cell coordinate.
int32_t RoundCoordinate(double value)
{
    const double rounded = RoundDouble(value);
    if (!(rounded > -2147483648.0))
        return INT32_MIN;
    if (!(rounded < 2147483647.0))
        return INT32_MAX;
    return static_cast<int32_t>(rounded);
}

// The record with every cell mapped, the new chain in reverse order of the old.
template <typename Map>
void MapCells(PixelArtProperties& record, Map map)
{
    PixelCell* mapped = nullptr;
    PixelCell* cell = record.cells;
    record.cells = nullptr;
    while (cell) {
        PixelCell* next = cell->next;
        map(*cell);
        cell->next = mapped;
        mapped = cell;
        cell = next;
    }
    record.cells = mapped;
}

Element* MakePixelArtElement()
{
    return new (std::nothrow) PixelArtBrushElement(PixelArtProperties());
}

} // namespace

PixelArtBrushElement::PixelArtBrushElement(const PixelArtProperties& record)
        : PropertyElement<PixelArtProperties>(record)
{
    SetName(L"Pixel Art Brush");
}

const wchar_t* PixelArtBrushElement::GetTypeKey() const
{
    return kPixelArtBrushTypeKey;
}

Element* PixelArtBrushElement::Clone() const
{
    return new (std::nothrow) PixelArtBrushElement(GetProperties());
}

Tool* PixelArtBrushElement::CreateEditTool()
{
    auto* tool = new (std::nothrow) PixelBrushTool(this);
    if (!tool)
        return nullptr;
    const PixelArtProperties record = GetProperties();
    tool->group = group;
    tool->LoadCells(CountPixelCells(record.cells), record.cells);
    tool->SetBrushSize(record.brushSize);
    return tool;
}

bool PixelArtBrushElement::ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container)
{
    auto* pixelTool = dynamic_cast<PixelBrushTool*>(tool);
    if (!pixelTool)
        return false;
    PixelArtProperties record = GetProperties();
    PixelCell* cells = pixelTool->GetCells();
    record.TakeCells(cells);
    SetProperties(record, addUndo, container);
    return true;
}

void PixelArtBrushElement::MoveBy(float dx, float dy, float, float, UndoActionGroup* container)
{
    PixelArtProperties record = GetProperties();
    const int32_t mx = RoundCoordinate(RoundFloat(dx)), my = RoundCoordinate(RoundFloat(dy));
    MapCells(record, [&](PixelCell& cell) {
        cell.x = RoundCoordinate(double(cell.x) - mx);
        cell.y = RoundCoordinate(double(cell.y) - my);
    });
    SetProperties(record, true, container);
}

void PixelArtBrushElement::ScaleBy(float sx, float sy, bool addUndo)
{
    PixelArtProperties record = GetProperties();
    MapCells(record, [&](PixelCell& cell) {
        cell.x = RoundCoordinate(RoundFloat(float(cell.x) * sx));
        cell.y = RoundCoordinate(RoundFloat(float(cell.y) * sy));
    });
    SetProperties(record, addUndo, nullptr);
}

LRectF& PixelArtBrushElement::GetBounds(LRectF& out) const
{
    const PixelArtProperties record = GetProperties();
    out = {0, 0, 0, 0};
    bool first = true;
    for (const PixelCell* cell = record.cells; cell; cell = cell->next) {
        const float x = float(cell->x), y = float(cell->y);
        if (first) {
            out = {x, y, x + 1.0f, y + 1.0f};
            first = false;
            continue;
        }
        out.left = MinFloat(out.left, x);
        out.top = MinFloat(out.top, y);
        out.right = MaxFloat(out.right, x + 1.0f);
        out.bottom = MaxFloat(out.bottom, y + 1.0f);
    }
    return out;
}

int PixelArtBrushElement::DrawVector(int* status, LTaskContext*, DrawTarget* target)
{
    int local = 0;
    int* result = status ? status : &local;
    PixelArtProperties record = GetProperties();
    return target->FillPixelCells(result, record.cells);
}

void InstallPixelArtElementKind()
{
    InstallElementKind(kPixelArtBrushTypeKey, MakePixelArtElement);
}
