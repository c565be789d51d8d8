#include "text/elements/CurvedTextProperties.h"

#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/paths/PathSmoothing.h"
#include "document/records/ShadowMargin.h"
#include "foundation/geometry/LNumeric.h"

#include <new>

CurvedTextProperties::CurvedTextProperties(const CurvedTextProperties& other)
        : FreehandProperties(other), ShadowHolder(), LOptionalValue()
{
    CopyFrom(other);
}

CurvedTextProperties& CurvedTextProperties::operator=(const CurvedTextProperties& other)
{
    if (&other != this)
        CopyFrom(other);
    return *this;
}

CurvedTextProperties::~CurvedTextProperties()
{
    FreeTextRunList(runs);
    FreeBaselinePathList(glyphs);
}

void CurvedTextProperties::CopyFrom(const CurvedTextProperties& other)
{
    if (&other == this)
        return;
    FreeTextRunList(runs);
    runs = CopyTextRunList(other.runs);
    FreeBaselinePathList(glyphs);
    glyphs = CopyBaselinePathList(other.glyphs);
    ShadowHolder::CopyFrom(other);
    static_cast<const LOptionalValue&>(other).CopyTo(*this);
    FreehandProperties::operator=(other);
    defaultRun.CopyFrom(other.defaultRun);
    rotation = other.rotation;
    textReplaceable = other.textReplaceable;
}

void CurvedTextProperties::RelayoutGlyphs()
{
    LayoutGlyphsOnPath(glyphs, runs, smoothed ? smoothed->First() : nullptr);
}

void CurvedTextProperties::MakeBaseline(EditablePath* baseline)
{
    if (!baseline)
        return;
    delete smoothed;
    smoothed = baseline;
    RelayoutGlyphs();
}

void CurvedTextProperties::SetBaseline(const EditablePath& path, bool refit, bool normalize)
{
    EditablePath work(path);
    if (refit) {
        SimplifyPathPoints(work, 1.0f);
        LList segments;
        BuildSmoothSegments(work, segments);
        work.SetFromPolynomialSegments(static_cast<PowerSegment*>(segments.head));
        segments.FreeAll();
    }
    if (work.GetPointCount() < 2)
        return;
    if (normalize) {
        // The last anchor is the first minimum; an anchor further left, or as far left and higher, is
        // taken. The path keeps its start when none or the first anchor is taken.
        LPointF minimum = work.Last()->position;
        int32_t taken = -1;
        int32_t index = 0;
        for (const PathPoint* anchor = work.First(); anchor; anchor = anchor->Next(), ++index) {
            const LPointF p = anchor->position;
            if (p.x < minimum.x || (FloatsEqual(p.x, minimum.x) && p.y < minimum.y)) {
                minimum = p;
                taken = index;
            }
        }
        if (taken > 0)
            work.RotateStart(static_cast<uint32_t>(taken));
    }
    MakeBaseline(new (std::nothrow) EditablePath(work));
    if (!runs && smoothed) {
        const LRectF b = GetPathBounds(1.0f);
        defaultRun.fontSize = ((b.right - b.left) + (b.bottom - b.top)) * 0.5f * 0.125f;
    }
}

EditablePath* CurvedTextProperties::GetBaselineCopy() const
{
    if (smoothed)
        return new (std::nothrow) EditablePath(*smoothed);
    return new (std::nothrow) EditablePath(0, 0);
}

void CurvedTextProperties::SetRunsAndPath(const TextRun* list, const EditablePath& path, float angle, float cx,
                                          float cy)
{
    TextRun* copies = CopyTextRunList(list);
    FreeTextRunList(runs);
    runs = copies;
    auto* copy = new (std::nothrow) EditablePath(path);
    if (!copy) {
        RelayoutGlyphs();
        return;
    }
    if (!FloatsEqual(angle, 0.0f)) {
        copy->Rotate(angle, cx, cy);
        rotation += angle;
    }
    MakeBaseline(copy);
}

LRectF CurvedTextProperties::GetGlyphBounds() const
{
    LRectF all{0, 0, 0, 0};
    bool any = false;
    for (const BaselinePath* glyph = glyphs; glyph; glyph = glyph->next) {
        if (!glyph->HasPoints())
            continue;
        LRectF b{};
        glyph->GetStrokeBounds(nullptr, glyph->outlineWidth, b);
        if (!any) {
            all = b;
            any = true;
        } else if (!b.IsEmpty()) {
            all.left = MinFloat(all.left, b.left);
            all.top = MinFloat(all.top, b.top);
            all.right = MaxFloat(all.right, b.right);
            all.bottom = MaxFloat(all.bottom, b.bottom);
        }
    }
    return all;
}

float CurvedTextProperties::GetShadowMargin() const
{
    if (!shadow || !glyphs)
        return 0.0f;
    const LRectF all = GetGlyphBounds();
    return ShadowMargin(*shadow, 1.0f, all.left, all.top, all.right, all.bottom);
}
