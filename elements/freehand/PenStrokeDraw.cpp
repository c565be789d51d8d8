// The pen's vector drawing (shadow, fill, fill bevel, stroke, stroke bevel and glows as target
// operations, with its own attributes on SVG) and its styled path.
#include "elements/freehand/PenStroke.h"

#include "document/drawing/DrawGroupScope.h"
#include "document/drawing/DrawingRecords.h"
#include "document/paths/PathPoint.h"
#include "foundation/text/LFormat.h"
#include "foundation/threads/WeightedProgress.h"
#include "graphics/LGdipPath.h"

#include <new>

namespace {

enum : uint32_t {
    kStepShadow,
    kStepFill,
    kStepFillBevel,
    kStepStroke,
    kStepStrokeBevel,
    kStepInnerGlow,
    kStepOuterGlow,
    kStepCount
};

// A fill that shows: a gradient, a pattern or a colour that is not fully transparent.
bool IsShownFill(const PaintValue* fill)
{
    return fill && (fill->gradient || fill->pattern || fill->alpha > 0);
}

LPenStyle MakePenStyle(const PenProperties& record, bool withDash)
{
    LPenStyle style;
    style.InitWith(record.lineCaps, record.lineCaps, record.lineJoin, 20.0f, withDash ? record.lineStyle : 0);
    return style;
}

// "rgba(r,g,b,a)" of a COLORREF and an alpha.
void FormatRgba(wchar_t* out, uint32_t colour, int alpha)
{
    FormatToBufferW(out, 64, L"rgba(%d,%d,%d,%d)", static_cast<int>(colour & 0xFF),
                    static_cast<int>(colour >> 8 & 0xFF), static_cast<int>(colour >> 16 & 0xFF), alpha);
}

} // namespace

int PenStroke::DrawVector(int* status, LTaskContext* task, DrawTarget* target)
{
    int local = kDrawDone;
    int* result = status ? status : &local;
    *result = kDrawDone;
    if (!target)
        return *result = kDrawNotDrawn;

    LRectF bounds{};
    GetBounds(bounds);
    PenProperties record = GetProperties();
    if (!record.smoothed)
        return *result;
    const bool fillShown = IsShownFill(record.fill);
    const float width = record.stroke.alpha > 0 ? record.width : 0.0f;
    const bool strokeOverFill = fillShown && width > 0.0f;
    if (target->IsElementTile() && !(IsPlain() && !cacheWhenPlain && !record.head))
        record.MovePaths(-bounds.left, -bounds.top, true);
    const bool markup = target->IsTextDocument() && target->SupportsTransparency();
    const int tipType = record.penType;
    const int markupTipType = markup ? 0 : tipType;

    WeightedProgress progress;
    if (progress.Init(kStepCount, task, 0)) {
        progress.weights[kStepShadow] = record.shadow ? 5 : 0;
        progress.weights[kStepFill] = fillShown ? 1 : 0;
        progress.weights[kStepFillBevel] = record.HasValue() ? 3 : 0;
        progress.weights[kStepStroke] = 1;
        progress.weights[kStepStrokeBevel] = record.HasValue() ? 3 : 0;
        progress.weights[kStepInnerGlow] = record.first ? 7 : 0;
        progress.weights[kStepOuterGlow] = record.second ? 7 : 0;
    }

    PathPoint* points = record.smoothed->First();
    PressureSamples* pressure = record.smoothed->pressure;
    LRectF pathBounds = record.GetPathBounds(width);
    StrokeRenderParams params;
    params.fill.strokeWidth = width;
    params.fill.bounds = pathBounds;
    params.fill.stroke = record.stroke;
    params.penStyle = MakePenStyle(record, record.penType == kPenShapeOutline);
    params.seed = record.seed;

    // Declared in the order they close, so a failure never leaves the target in an open group.
    DrawGroupScope blendLayer;
    DrawGroupScope erasable;
    DrawGroupScope eraseClip;
    DrawGroupScope outerGlow;
    DrawGroupScope innerGlow;
    if (markup && record.head)
        erasable.BeginErasable(target);
    eraseClip.BeginEraseClip(target, record.head);

    DrawTarget* drawOn = target;
    LImage& image = GetImage();
    if (IsShapeOutline(record) && record.blendMode != 0 && image.IsValid()) {
        if (DrawTarget* layer = blendLayer.BeginBlendLayer(target, record.blendMode, &image, bounds, task))
            drawOn = layer;
    }
    // Each drawing step ends the drawing on a failure or a stop request.
    auto finished = [&](int drawn) {
        if (drawn != kDrawDone) {
            *result = drawn;
            return true;
        }
        if (task && task->IsStopRequested()) {
            *result = kDrawCancelled;
            return true;
        }
        return false;
    };

    if (record.shadow) {
        LTaskContext* step = progress.BeginStep(kStepShadow);
        const int passes = markup && strokeOverFill ? 2 : 1;
        for (int i = 0; i < passes; ++i) {
            if (finished(drawOn->CastFreehandShadow(result, step, tipType, nullptr, points, width, fillShown,
                                                    params.penStyle, record.shadow, &pathBounds, pressure)))
                return *result;
        }
    }
    if (record.second) {
        drawOn = outerGlow.BeginOuterGlow(drawOn, *record.second);
        params.fill.outerGlow = record.second;
        if (!drawOn)
            return *result = kDrawNotDrawn;
    }
    if (record.first) {
        drawOn = innerGlow.BeginInnerGlow(drawOn, *record.first);
        params.fill.innerGlow = record.first;
        if (!drawOn)
            return *result = kDrawNotDrawn;
    }
    bool filled = false;
    if (fillShown) {
        LTaskContext* step = progress.BeginStep(kStepFill);
        if (finished(drawOn->FillFreehandShape(result, step, points, width, &record.stroke, record.fill, pathBounds,
                                               params.penStyle)))
            return *result;
        filled = true;
        if (markup && record.shadow)
            drawOn->SetNodeAttribute(L"id", L"shadowsource", nullptr, nullptr, 1);
        if (record.HasValue() &&
            finished(drawOn->BevelFreehandFill(result, progress.BeginStep(kStepFillBevel), markupTipType, points, width,
                                               record.stroke, record.fill, &pathBounds, record.GetBevel(), pressure)))
            return *result;
    }
    if (width > 0.0f && record.stroke.alpha > 0) {
        LTaskContext* step = progress.BeginStep(kStepStroke);
        if (finished(drawOn->DrawFreehandStroke(result, step, tipType, points, &params, pressure)))
            return *result;
        if (markup && record.shadow)
            drawOn->SetNodeAttribute(L"id", L"shadowsource", nullptr, nullptr, filled ? 2 : 1);
    }
    if (markup) {
        wchar_t value[64];
        if (fillShown) {
            if (record.fill->IsGradient())
                drawOn->SetNodeAttribute(L"qib:penfill", L"gradient", nullptr, nullptr, 1);
            else if (record.fill->IsPattern())
                drawOn->SetNodeAttribute(L"qib:penfill", L"pattern", nullptr, nullptr, 1);
            else {
                FormatRgba(value, record.fill->colour, record.fill->alpha);
                drawOn->SetNodeAttribute(L"qib:penfill", value, nullptr, nullptr, 1);
            }
        }
        if (record.shadow) {
            const ShadowStyle& s = *record.shadow;
            FormatToBufferW(value, 64, L"%d,%d,%d,%d", static_cast<int>(s.blur), s.offsetX, s.offsetY, s.size);
            drawOn->SetNodeAttribute(L"qib:shadow", value, nullptr, nullptr, 1);
            FormatRgba(value, s.colour, s.alpha);
            drawOn->SetNodeAttribute(L"qib:shadow-color", value, nullptr, nullptr, 1);
        }
        if (record.HasValue()) {
            FormatToBufferW(value, 64, L"%f", static_cast<double>(record.Get()));
            drawOn->SetNodeAttribute(L"qib:bevel", value, nullptr, nullptr, 1);
        }
    }
    if (record.HasValue() && width > 0.0f &&
        finished(drawOn->BevelFreehandStroke(result, progress.BeginStep(kStepStrokeBevel), markupTipType, nullptr,
                                             points, width, record.stroke, record.GetBevel(), &pathBounds, pressure)))
        return *result;

    int closing = kDrawDone;
    if (innerGlow.IsOpen()) {
        innerGlow.End(&closing, progress.BeginStep(kStepInnerGlow));
        if (finished(closing))
            return *result;
    }
    if (outerGlow.IsOpen()) {
        outerGlow.End(&closing, progress.BeginStep(kStepOuterGlow));
        if (finished(closing))
            return *result;
    }
    return *result = kDrawDone;
}

void PenStroke::FillStyledPath(StyledPath* styled) const
{
    if (!styled)
        return;
    const PenProperties record = GetProperties();
    styled->strokeWidth = record.width;
    styled->stroke = record.stroke;
    styled->bounds = record.GetPathBounds(record.width);
    DeletePaintValue(styled->fill);
    styled->fill = record.fill ? new (std::nothrow) PaintValue(*record.fill) : nullptr;
    if (!styled->penStyle)
        styled->penStyle = new (std::nothrow) LPenStyle();
    if (styled->penStyle)
        styled->penStyle->InitWith(record.lineCaps, record.lineCaps, record.lineJoin, 10.0f, record.lineStyle);
    if (!record.smoothed)
        return;
    record.smoothed->BuildGdipPath(styled->outline);
    if (!record.fill)
        return;
    auto* area = new (std::nothrow) LGdipPath();
    if (!area)
        return;
    if (record.fillClip && record.width > 0.0f && record.stroke.HasTransparency()) {
        // The box around the outline less the band the translucent stroke covers, and less the
        // closing line of an open path.
        LGdipPath band(styled->outline);
        band.Widen(styled->penStyle, MaxFloat(1.0f, record.width - 1.0f));
        band.Reverse();
        LRectF box{};
        styled->outline.GetBoundsRect(box);
        box.Inflate(2.0f);
        area->AddRectangle(box.left, box.top, box.Width(), box.Height());
        area->AddPath(band, false);
        const PathPoint* first = record.smoothed->First();
        const PathPoint* last = record.smoothed->Last();
        if (first && last && first->position.Differs(last->position)) {
            LGdipPath closing;
            closing.AddLineBetween(last->position, first->position);
            closing.Widen(nullptr, 3.0f);
            closing.Reverse();
            area->AddPath(closing, false);
        }
        area->SetWinding(true);
    } else {
        area->Assign(styled->outline);
    }
    delete styled->fillOutline;
    styled->fillOutline = area;
}
