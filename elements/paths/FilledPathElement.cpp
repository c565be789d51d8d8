#include "elements/paths/FilledPathElement.h"

#include "document/drawing/DrawingRecords.h"
#include "document/bases/ElementTypeId.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "elements/RectangleProperties.h"
#include "elements/paths/ShapeEditTool.h"
#include "foundation/threads/LNullTaskContext.h"

#include <cmath>
#include <new>
#include <vector>

namespace {

// The tool keeps its box as centre and size, so a box handed back unchanged may differ from the
// path's bounds in the last bits: a thousandth of a unit counts as no change.
bool SameBox(const LRectF& a, const LRectF& b)
{
    constexpr float kTolerance = 0.001f;
    return std::fabs(a.left - b.left) <= kTolerance && std::fabs(a.top - b.top) <= kTolerance &&
           std::fabs(a.right - b.right) <= kTolerance && std::fabs(a.bottom - b.bottom) <= kTolerance;
}

} // namespace

FilledPathElement::FilledPathElement(const LGdipPath& path, const PaintValue& paint)
{
    FilledPathProperties record;
    record.path.Assign(path);
    record.fill = paint;
    SetProperties(record, false, nullptr);
    SetName(L"Filled Path");
}

FilledPathElement::FilledPathElement(const FilledPathProperties& record) : PropertyElement(record)
{
    SetName(L"Filled Path");
}

const wchar_t* FilledPathElement::GetTypeKey() const
{
    return kSimplePathTypeKey;
}

Element* FilledPathElement::Clone() const
{
    return new (std::nothrow) FilledPathElement(GetProperties());
}

Tool* FilledPathElement::CreateEditTool()
{
    auto* tool = new (std::nothrow) ShapeEditTool(this, 0);
    if (!tool)
        return nullptr;
    const FilledPathProperties record = GetProperties();
    tool->AttachRenderCache(&cacheHandle, true, true);
    LRectF box{};
    record.path.GetFlatBounds(box);
    tool->SetBox(box.left, box.top, box.right, box.bottom, true);
    tool->group = group;
    return tool;
}

bool FilledPathElement::ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container)
{
    auto* edit = dynamic_cast<ShapeEditTool*>(tool);
    if (!edit)
        return false;
    FilledPathProperties record = GetProperties();
    LRectF from{}, to{};
    record.path.GetFlatBounds(from);
    edit->GetBox(to);
    if (SameBox(to, from))
        return false;
    // An old box without width or height cannot be scaled from: it is only moved.
    const bool sameSize = to.Width() == from.Width() && to.Height() == from.Height();
    if (sameSize || from.Width() == 0.0f || from.Height() == 0.0f) {
        record.path.Translate(to.left - from.left, to.top - from.top);
        record.Offset(to.left - from.left, to.top - from.top);
    } else {
        record.path.Translate(-from.left, -from.top);
        record.path.Scale(to.Width() / from.Width(), to.Height() / from.Height());
        record.path.Translate(to.left, to.top);
        record.FitToBounds(from, to, 0.0f);
    }
    SetProperties(record, addUndo, container);
    return true;
}

void FilledPathElement::MoveBy(float dx, float dy, float, float, UndoActionGroup* container)
{
    FilledPathProperties record = GetProperties();
    record.path.Translate(-dx, -dy);
    record.Offset(-dx, -dy);
    SetProperties(record, container != nullptr, container);
}

void FilledPathElement::ScaleBy(float sx, float sy, bool addUndo)
{
    FilledPathProperties record = GetProperties();
    record.path.Scale(sx, sy);
    record.ScaleAbout(sx, sy, 0.0f, 0.0f);
    SetProperties(record, addUndo, nullptr);
}

void FilledPathElement::SetPosition(float x, float y, bool relative, bool addUndo)
{
    FilledPathProperties record = GetProperties();
    LRectF box{};
    record.path.GetBoundsRect(box);
    const float dx = relative ? x : x - box.left;
    const float dy = relative ? y : y - box.top;
    record.path.Translate(dx, dy);
    if (record.head)
        record.Offset(dx, dy);
    SetProperties(record, addUndo, nullptr);
}

LRectF& FilledPathElement::GetBounds(LRectF& out) const
{
    GetProperties().path.GetFlatBounds(out);
    return out;
}

EditablePath* FilledPathElement::ConvertToPath(int32_t canvasWidth, int32_t canvasHeight, float* strokeWidth,
                                               uint32_t*) const
{
    if (strokeWidth)
        *strokeWidth = 0.0f;
    PathFigureSet figures;
    figures.path.Assign(GetProperties().path);
    LNullTaskContext never;
    if (figures.ReadFigures(never) != 0)
        return nullptr;
    // The set lists its figures last first.
    std::vector<const EditablePath*> inOrder;
    for (const EditablePath* figure = figures.figures; figure; figure = figure->next)
        inOrder.push_back(figure);
    auto* path = new (std::nothrow) EditablePath(static_cast<uint32_t>(canvasWidth > 0 ? canvasWidth : 0),
                                                 static_cast<uint32_t>(canvasHeight > 0 ? canvasHeight : 0));
    if (!path)
        return nullptr;
    for (auto figure = inOrder.rbegin(); figure != inOrder.rend(); ++figure)
        for (const PathPoint* anchor = (*figure)->First(); anchor; anchor = anchor->Next())
            path->AddPoint(PathPoint::NewCopy(*anchor), false, false);
    return path;
}

void FilledPathElement::FillStyledPath(StyledPath* styled) const
{
    if (!styled)
        return;
    const FilledPathProperties record = GetProperties();
    styled->strokeWidth = 0.0f;
    styled->outline.Assign(record.path);
    record.path.GetFlatBounds(styled->bounds);
    DeletePaintValue(styled->fill);
    styled->fill = new (std::nothrow) PaintValue(record.fill);
    delete styled->fillOutline;
    styled->fillOutline = new (std::nothrow) LGdipPath(record.path);
}

bool FilledPathElement::SetBlendMode(int32_t mode, bool addUndo, UndoActionGroup* container)
{
    if (mode == kRefusedBlendMode)
        return false;
    FilledPathProperties record = GetProperties();
    record.blendMode = mode;
    SetProperties(record, addUndo, container);
    return true;
}

void FilledPathElement::ApplyStyleFrom(const FilledPathProperties& style, bool addUndo, UndoActionGroup* container)
{
    FilledPathProperties record = GetProperties();
    record.fill = style.fill;
    SetProperties(record, addUndo, container);
}
