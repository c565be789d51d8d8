#include "elements/LineElement.h"

#include "elements/LineEditTool.h"

#include "document/drawing/DrawGroupScope.h"
#include "document/drawing/DrawingRecords.h"
#include "elements/ElementRecordTags.h"
#include "document/paths/LineDashPattern.h"
#include "foundation/geometry/LNumeric.h"
#include "graphics/LGdipPath.h"
#include "graphics/LPenStyle.h"

#include <memory>
#include <new>

namespace {

// Adds the flattened bounds of a cap's figure to the box; caps without a figure add nothing.
void IncludeCap(LRectF& box, int kind, float width, LPointF at, LPointF toward)
{
    if (kind == 0)
        return;
    std::unique_ptr<LGdipPath> cap(MakeLineCapPath(kind, width, at.x, at.y, toward.x, toward.y));
    if (!cap || !cap->HasPoints())
        return;
    const LRectF flat = cap->GetFlatBounds();
    box.IncludeRect(flat.left, flat.top, flat.right, flat.bottom);
}

template <typename T>
T* NewCopy(const T& value)
{
    return new (std::nothrow) T(value);
}

} // namespace

LineElement::LineElement(const LineProperties& record) : PropertyElement(record)
{
    SetName(L"Line");
}

const wchar_t* LineElement::GetTypeKey() const
{
    return kLineTypeKey;
}

Element* LineElement::Clone() const
{
    return new (std::nothrow) LineElement(GetProperties());
}

void LineElement::MoveBy(float dx, float dy, float, float, UndoActionGroup* container)
{
    LineProperties record = GetProperties();
    record.SetStartPoint(LPointF{record.start.x - dx, record.start.y - dy});
    record.SetEndPoint(LPointF{record.end.x - dx, record.end.y - dy});
    SetProperties(record, container != nullptr, container);
}

void LineElement::ScaleBy(float sx, float sy, bool addUndo)
{
    LineProperties record = GetProperties();
    record.SetPoints(LPointF{record.start.x * sx, record.start.y * sy}, LPointF{record.end.x * sx, record.end.y * sy});
    record.strokeWidth = ClampFloat(record.strokeWidth * (sx + sy) / 2.0f, kMinStrokeWidth, kMaxStrokeWidth);
    SetProperties(record, addUndo, nullptr);
}

void LineElement::SetPosition(float x, float y, bool relative, bool addUndo)
{
    LineProperties record = GetProperties();
    const float dx = relative ? x : x - record.start.x;
    const float dy = relative ? y : y - record.start.y;
    record.SetStartPoint(LPointF{record.start.x + dx, record.start.y + dy});
    record.SetEndPoint(LPointF{record.end.x + dx, record.end.y + dy});
    SetProperties(record, addUndo, nullptr);
}

LRectF& LineElement::GetBounds(LRectF& out) const
{
    const LineProperties record = GetProperties();
    if (record.start.Equals(record.end)) {
        const float half = record.strokeWidth / 2.0f;
        out = LRectF{record.start.x - half, record.start.y - half, record.start.x + half, record.start.y + half};
    } else {
        LGdipPath segment;
        segment.AddLineBetween(record.start, record.end);
        segment.GetStrokeBounds(nullptr, record.strokeWidth, out);
    }
    IncludeCap(out, record.startCap, record.strokeWidth, record.start, record.end);
    IncludeCap(out, record.endCap, record.strokeWidth, record.end, record.start);
    return out;
}

void LineElement::FillStyledPath(StyledPath* styled) const
{
    if (!styled)
        return;
    const LineProperties record = GetProperties();
    styled->strokeWidth = record.strokeWidth;
    styled->stroke = record.stroke;
    delete styled->startCap;
    styled->startCap = NewCopy(record.startCap);
    delete styled->endCap;
    styled->endCap = NewCopy(record.endCap);
    delete styled->lineStart;
    styled->lineStart = NewCopy(record.start);
    delete styled->lineEnd;
    styled->lineEnd = NewCopy(record.end);
    // The outline stays empty: the line is drawn from its two points.
    auto* pen = new (std::nothrow) LPenStyle();
    if (pen)
        SetStyledLineDash(record.dashStyle, *pen);
    delete styled->penStyle;
    styled->penStyle = pen;
}

int LineElement::DrawVector(int* status, LTaskContext* task, DrawTarget* target)
{
    int local = kDrawDone;
    int* result = status ? status : &local;
    if (!target)
        return *result = kDrawNotDrawn;
    LRectF bounds{};
    GetBounds(bounds);
    LineProperties record = GetProperties();
    LPointF start = record.start;
    LPointF end = record.end;
    if (target->IsElementTile() && IsDrawnFromBitmap()) {
        start = LPointF{start.x - bounds.left, start.y - bounds.top};
        end = LPointF{end.x - bounds.left, end.y - bounds.top};
    }
    DrawGroupScope erasable;
    if (target->IsTextDocument() && target->SupportsTransparency() && record.head)
        erasable.BeginErasable(target);
    return *result = target->DrawLine(result, task, record.strokeWidth, &record.stroke, record.startCap, record.endCap,
                                      record.dashStyle, start.x, start.y, end.x, end.y);
}

bool LineElement::ApplyEditedPoints(LPointF start, LPointF end, bool addUndo, UndoActionGroup* container)
{
    LineProperties record = GetProperties();
    const bool startMoved = start.Differs(record.start);
    const bool endMoved = end.Differs(record.end);
    if (!startMoved && !endMoved)
        return false;
    if (startMoved && endMoved)
        record.SetPoints(start, end);
    else if (startMoved)
        record.SetStartPoint(start);
    else
        record.SetEndPoint(end);
    SetProperties(record, addUndo, container);
    return true;
}

void LineElement::ApplyStyleFrom(const LineProperties& style, bool addUndo, UndoActionGroup* container)
{
    LineProperties record = GetProperties();
    record.stroke = style.stroke;
    record.strokeWidth = style.strokeWidth;
    record.startCap = style.startCap;
    record.endCap = style.endCap;
    record.dashStyle = style.dashStyle;
    SetProperties(record, addUndo, container);
}

StyledPath* BuildLineStylePreview(const LineProperties& record)
{
    auto* styled = new (std::nothrow) StyledPath();
    if (styled)
        styled->stroke = record.stroke;
    return styled;
}

Tool* LineElement::CreateEditTool()
{
    const LineProperties record = GetProperties();
    auto* tool = new (std::nothrow) LineEditTool(this, record.strokeWidth, record.stroke.colour);
    if (tool)
        tool->SetEndpoints(record.start.x, record.start.y, record.end.x, record.end.y);
    return tool;
}

bool LineElement::ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container)
{
    // The line takes the ends its own tool reports; other tools change nothing here.
    auto* line = dynamic_cast<LineEditTool*>(tool);
    return line && ApplyEditedPoints(line->StartPoint(), line->EndPoint(), addUndo, container);
}
