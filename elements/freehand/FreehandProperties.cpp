#include "elements/freehand/FreehandProperties.h"

#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/paths/PathSmoothing.h"
#include "elements/freehand/StrokeEditTool.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/memory/LMemory.h"
#include "foundation/settings/ProductFeatures.h"

#include <cmath>
#include <new>

namespace {

EditablePath* CopyPath(const EditablePath* path)
{
    return path ? new (std::nothrow) EditablePath(*path) : nullptr;
}

// The first anchor of the input path whose position equals that of the smoothed anchor at index,
// looked for from the input anchor at the same index on; null when none.
PathPoint* FindInputAnchor(PathPoint* smoothed, PathPoint* input, uint32_t index, PathPoint** found)
{
    for (uint32_t i = 0; i < index && smoothed && input; ++i) {
        smoothed = smoothed->Next();
        input = input->Next();
    }
    if (!smoothed) {
        *found = nullptr;
        return nullptr;
    }
    while (input && input->position.Differs(smoothed->position))
        input = input->Next();
    *found = input;
    return smoothed;
}

} // namespace

FreehandProperties::FreehandProperties() : smoothing(IsFeatureNewdefsmoothOn() ? 0.25f : 0.0f)
{}

FreehandProperties::FreehandProperties(const FreehandProperties& other) : EraseMaskList(), GlowHolder()
{
    CopyFrom(other);
}

FreehandProperties& FreehandProperties::operator=(const FreehandProperties& other)
{
    if (&other != this)
        CopyFrom(other);
    return *this;
}

FreehandProperties::~FreehandProperties()
{
    delete smoothed;
    delete input;
}

void FreehandProperties::CopyFrom(const FreehandProperties& other)
{
    EraseMaskList::CopyFrom(other);
    GlowHolder::CopyFrom(other);
    smoothing = other.smoothing;
    drawn = other.drawn;
    EditablePath* newSmoothed = CopyPath(other.smoothed);
    EditablePath* newInput = CopyPath(other.input);
    delete smoothed;
    delete input;
    smoothed = newSmoothed;
    input = newInput;
    lineEditing = other.lineEditing;
    flippedHorizontally = other.flippedHorizontally;
    flippedVertically = other.flippedVertically;
    seed = other.seed;
    spacingFactor = other.spacingFactor;
}

template <typename Visit>
void FreehandProperties::ForEachPoint(Visit visit)
{
    for (EditablePath* path : {smoothed, input}) {
        if (!path)
            continue;
        for (PathPoint* p = path->First(); p; p = p->Next()) {
            visit(p->position);
            visit(p->incoming);
            visit(p->outgoing);
        }
    }
}

void FreehandProperties::SetInputPath(const EditablePath& path)
{
    if (!input)
        input = new (std::nothrow) EditablePath(path);
}

void FreehandProperties::RebuildSmoothedPath(bool simplify)
{
    if (!input)
        return;
    EditablePath* rebuilt = new (std::nothrow) EditablePath(*input);
    if (!rebuilt)
        return;
    delete smoothed;
    smoothed = rebuilt;
    const float amount = smoothed->GetPointCount() <= 2 ? 0.0f : smoothing;
    if (simplify)
        SimplifyPathPoints(*smoothed, amount);
    if (amount > 0.0f) {
        LList segments;
        BuildSmoothSegments(*smoothed, segments);
        smoothed->SetFromPolynomialSegments(static_cast<PowerSegment*>(segments.head));
        segments.FreeAll();
    }
}

void FreehandProperties::ScalePaths(float sx, float sy)
{
    ForEachPoint([&](LPointF& p) { p = {p.x * sx, p.y * sy}; });
}

void FreehandProperties::FitPathsToRect(const LRectF& from, const LRectF& to)
{
    const float fromWidth = from.Width(), fromHeight = from.Height();
    const float toWidth = to.Width(), toHeight = to.Height();
    const float kx = fromWidth == toWidth || fromWidth == 0.0f ? 1.0f : toWidth / fromWidth;
    const float ky = fromHeight == toHeight || fromHeight == 0.0f ? 1.0f : toHeight / fromHeight;
    ForEachPoint([&](LPointF& p) { p = {(p.x - from.left) * kx + to.left, (p.y - from.top) * ky + to.top}; });
}

void FreehandProperties::MovePaths(float x, float y, bool relative)
{
    if (!smoothed)
        return;
    float dx = x, dy = y;
    if (!relative) {
        const LRectF box = smoothed->GetBounds(1.0f);
        dx = x - box.left;
        dy = y - box.top;
    }
    ForEachPoint([&](LPointF& p) { p = {p.x + dx, p.y + dy}; });
}

void FreehandProperties::RotatePaths(float degrees, float cx, float cy)
{
    const double a = degrees * 0.01745329251;
    const double c = std::cos(a), s = std::sin(a);
    ForEachPoint([&](LPointF& p) {
        const double x = p.x - cx, y = p.y - cy;
        p = {static_cast<float>(cx + x * c - y * s), static_cast<float>(cy + x * s + y * c)};
    });
}

void FreehandProperties::Flip(bool horizontal, float cx, float cy)
{
    if (horizontal) {
        flippedHorizontally = !flippedHorizontally;
        ForEachPoint([&](LPointF& p) { p.x = 2.0f * cx - p.x; });
    } else {
        flippedVertically = !flippedVertically;
        ForEachPoint([&](LPointF& p) { p.y = 2.0f * cy - p.y; });
    }
}

LRectF FreehandProperties::GetPathBounds(float strokeWidth) const
{
    if (!smoothed)
        return LRectF{0, 0, 0, 0};
    return smoothed->GetBounds(strokeWidth);
}

float FreehandProperties::GetEffectMargin() const
{
    return second ? MaxFloat(0.0f, 2.0f * second->size) : 0.0f;
}

void FreehandProperties::TakeEditedPoints(StrokeEditTool& tool)
{
    for (EditablePath* path : {smoothed, input}) {
        if (!path)
            continue;
        PathPoint* from = tool.anchors.First();
        for (PathPoint* to = path->First(); to && from; to = to->Next(), from = from->Next())
            to->CopyFrom(*from);
    }
    tool.ResetDragState();
}

void FreehandProperties::AppendPoint(PathPoint* anchor)
{
    if (!anchor)
        return;
    if (input)
        input->AddPoint(PathPoint::NewCopy(*anchor), false, false);
    if (smoothed)
        smoothed->AddPoint(anchor, false, false);
    else
        LFree(anchor);
}

void FreehandProperties::InsertPointAfter(PathPoint* anchor, uint32_t index)
{
    if (!anchor)
        return;
    PathPoint* inputAnchor = nullptr;
    PathPoint* at = smoothed ? FindInputAnchor(smoothed->First(), input ? input->First() : nullptr, index, &inputAnchor)
                             : nullptr;
    if (!at) {
        LFree(anchor);
        return;
    }
    if (inputAnchor)
        input->InsertPointAfter(PathPoint::NewCopy(*anchor), inputAnchor);
    smoothed->InsertPointAfter(anchor, at);
}

void FreehandProperties::MovePoint(uint32_t index, const PathPoint& anchor)
{
    PathPoint* inputAnchor = nullptr;
    PathPoint* at = smoothed ? FindInputAnchor(smoothed->First(), input ? input->First() : nullptr, index, &inputAnchor)
                             : nullptr;
    if (!at)
        return;
    if (anchor.position.Differs(at->position)) {
        const float dx = anchor.position.x - at->position.x;
        const float dy = anchor.position.y - at->position.y;
        at->Offset(dx, dy);
        if (inputAnchor)
            inputAnchor->Offset(dx, dy);
        return;
    }
    if (anchor.incoming.Differs(at->incoming)) {
        at->incoming = anchor.incoming;
        if (inputAnchor)
            inputAnchor->incoming = anchor.incoming;
    }
    if (anchor.outgoing.Differs(at->outgoing)) {
        at->outgoing = anchor.outgoing;
        if (inputAnchor)
            inputAnchor->outgoing = anchor.outgoing;
    }
}

void FreehandProperties::DeletePoint(uint32_t index)
{
    PathPoint* at = smoothed ? smoothed->GetPointAt(static_cast<int32_t>(index)) : nullptr;
    if (!at)
        return;
    if (input) {
        uint32_t i = 0;
        for (PathPoint* p = input->First(); p; p = p->Next(), ++i) {
            if (!p->position.Differs(at->position)) {
                input->RemovePointAt(i);
                break;
            }
        }
    }
    smoothed->RemovePointAt(index);
}
