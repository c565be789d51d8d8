// Freehand and custom-brush strokes of the SVG export target: a plain "path" with SVG stroke
// attributes, or a stamp stroke (a "symbol" holding one stamp and a "g" of "use" elements, one per
// stamp position). Both carry the stroke's exact geometry in "qib:path" and its kind in "qib:stamp".
#include "targets/svg/SvgExportTarget.h"

#include "document/paths/EditablePath.h"
#include "document/drawing/DrawingRecords.h"
#include "document/paths/PathPoint.h"
#include "foundation/text/LFormat.h"
#include "foundation/threads/LTaskContext.h"
#include "graphics/LGdipPath.h"
#include "imaging/LImage.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "targets/svg/SvgStampPlacement.h"
#include "targets/svg/SvgWriting.h"

#include <cstdlib>
#include <cwchar>
#include <new>

namespace {

// "qib:stamp" of a brush type; types without a kind word set nothing.
void WriteStampKind(LXmlNode* node, int type)
{
    const wchar_t* kind = nullptr;
    switch (type) {
    case 0:
    case 11:
        kind = L"pen";
        break;
    case 3:
        kind = L"spray";
        break;
    case 5:
    case 6:
        kind = L"crayon";
        break;
    case 7:
        kind = L"pencil";
        break;
    case 8:
        kind = L"marker";
        break;
    case 9:
        kind = L"brush";
        break;
    default:
        return;
    }
    node->SetAttribute(L"qib:stamp", kind);
}

void WriteSegmentPath(LXmlNode* node, const BezierSegment* first)
{
    LString value;
    AppendSvgSegmentList(value, first);
    node->SetAttribute(L"qib:path", value.Text());
}

// "d" of a stroke: "M%d,%d" at each figure start, " C%d,%d %d,%d %d,%d" per drawn segment.
void WriteStrokeData(LXmlNode* node, const BezierSegment* first)
{
    LString d;
    d.Format(L"M%d,%d", SvgRound(first->start.x), SvgRound(first->start.y));
    for (const BezierSegment* s = first; s; s = s->Next()) {
        if (s->kind == 0) {
            if (s != first)
                d.Format(L"M%d,%d", SvgRound(s->end.x), SvgRound(s->end.y));
            continue;
        }
        d.Format(L" C%d,%d %d,%d %d,%d", SvgRound(s->control1.x), SvgRound(s->control1.y), SvgRound(s->control2.x),
                 SvgRound(s->control2.y), SvgRound(s->end.x), SvgRound(s->end.y));
    }
    node->SetAttribute(L"d", d.Text());
}

// "d" of a stamp outline moved by (dx, dy): " M", " L", " C" with two decimals and " z" where a
// figure closes.
void WriteStampData(LXmlNode* node, const LGdipPath& outline, float dx, float dy)
{
    LString d;
    LGdipPathIterator it(&outline);
    while (!it.AtEnd()) {
        const int type = it.GetSegmentType();
        const LPointF* p = it.CurrentPoints();
        if (type == 128)
            d.Append(L" z");
        else if (type == 0)
            d.Format(L" M%.2f,%.2f", p[0].x + dx, p[0].y + dy);
        else if (type == 3)
            d.Format(L" C%.2f,%.2f %.2f,%.2f %.2f,%.2f", p[0].x + dx, p[0].y + dy, p[1].x + dx, p[1].y + dy,
                     p[2].x + dx, p[2].y + dy);
        else
            d.Format(L" L%.2f,%.2f", p[0].x + dx, p[0].y + dy);
        it.Next();
    }
    node->SetAttribute(L"d", d.Text());
}

LXmlNode* NewChild(LXmlNode* parent, const wchar_t* name)
{
    auto* child = new (std::nothrow) LXmlNode;
    if (!child)
        return nullptr;
    child->SetName(name);
    parent->AppendChild(child);
    return child;
}

void AddBlurPrimitive(LXmlNode* filter, int d)
{
    LXmlNode* blur = NewChild(filter, L"feGaussianBlur");
    if (!blur)
        return;
    blur->SetAttribute(L"in", L"SourceGraphic");
    blur->SetAttribute(L"result", L"blur");
    blur->SetAttributeFormat(L"stdDeviation", L"%d", d);
}

void AddAlphaPrimitive(LXmlNode* filter, const wchar_t* input, uint8_t alpha)
{
    LXmlNode* transfer = NewChild(filter, L"feComponentTransfer");
    if (!transfer)
        return;
    if (input)
        transfer->SetAttribute(L"in", input);
    const wchar_t* channels[3] = {L"feFuncR", L"feFuncG", L"feFuncB"};
    for (const wchar_t* channel : channels) {
        if (LXmlNode* f = NewChild(transfer, channel))
            f->SetAttribute(L"type", L"identity");
    }
    if (LXmlNode* f = NewChild(transfer, L"feFuncA")) {
        f->SetAttribute(L"type", L"gamma");
        f->SetAttributeFormat(L"amplitude", L"%.3f", alpha / 255.0);
    }
}

LXmlNode* NewStrokeFilter(uint32_t number)
{
    auto* filter = new (std::nothrow) LXmlNode;
    if (!filter)
        return nullptr;
    filter->SetName(L"filter");
    filter->SetAttributeFormat(L"id", L"filter%d", number);
    filter->SetAttribute(L"x", L"-100%");
    filter->SetAttribute(L"y", L"-100%");
    filter->SetAttribute(L"width", L"300%");
    filter->SetAttribute(L"height", L"300%");
    return filter;
}

bool UsesStamps(int type)
{
    return type != 4 && type != 10 && type <= 11;
}

bool RotatesStamps(int type)
{
    return type == 3 || type == 6 || type == 7;
}

// Hands a custom brush's GDI+ outline to the path writers without taking it over.
struct BorrowedOutline {
    LGdipPath path;
    explicit BorrowedOutline(Gdiplus::GpPath* native)
    {
        LGdipPath view;
        Gdiplus::GpPath* own = view.path;
        view.path = native;
        path.Assign(view);
        view.path = own;
    }
};

} // namespace

LXmlNode* SvgExportTarget::BuildPlainStroke(const BezierSegment* segments, int type, uint8_t opacity,
                                            const StrokeRenderParams& params)
{
    LXmlNode* path = NewElement(L"path");
    if (!path)
        return nullptr;
    const float w = params.fill.strokeWidth;
    LXmlNode* gradient = SetStrokePaint(path, params.fill.stroke);
    // The stroke's opacity is written whole below, for a gradient stroke too.
    path->SetAttributeFormat(L"stroke-width", L"%d", SvgRound(w));
    SetSvgOpacity(path, L"stroke-opacity", opacity);
    const int dash = params.penStyle.dashStyle;
    SetSvgDashArray(path, dash, w);
    if (type == 8) {
        path->SetAttribute(L"stroke-linecap", L"butt");
    } else {
        if (dash == 0)
            path->SetAttribute(L"stroke-linecap", L"round");
        path->SetAttribute(L"stroke-linejoin", L"round");
    }
    path->SetAttribute(L"fill", L"none");
    if (!segments) {
        delete path;
        delete gradient;
        return nullptr;
    }
    WriteSegmentPath(path, segments);
    WriteStampKind(path, type);
    path->SetAttributeFormat(L"qib:path-opacity", L"%d", opacity);
    WriteStrokeData(path, segments);
    if (params.softness > 0) {
        if (LXmlNode* filter = NewStrokeFilter(m_idCounter)) {
            AddBlurPrimitive(filter, params.softness);
            path->SetAttributeFormat(L"filter", L"url(#filter%d)", m_idCounter);
            AppendDefinition(filter);
        }
    }
    AppendDefinition(gradient);
    return path;
}

LXmlNode* SvgExportTarget::BuildStampStroke(const BezierSegment* segments, int type, uint8_t opacity,
                                            const StrokeRenderParams& params, bool)
{
    const float w = params.fill.strokeWidth;
    const uint32_t colour = params.fill.stroke.colour;
    LXmlNode* group = NewElement(L"g");
    LXmlNode* symbol = NewElement(L"symbol");
    if (!group || !symbol) {
        delete group;
        delete symbol;
        return nullptr;
    }
    SetSvgRgb(group, L"stroke", colour);
    group->SetAttribute(L"stroke-width", L"0");
    group->SetAttribute(L"qib:grouptype", L"stamp");
    group->SetAttributeFormat(L"qib:stampwidth", L"%f", w);
    WriteStampKind(group, type);

    const uint32_t symbolNumber = m_idCounter++;
    symbol->SetAttributeFormat(L"id", L"Symbol%d", symbolNumber);
    // The speckled tips draw from the C library's generator: seeded, a stroke is written the same way
    // every time.
    std::srand(params.seed);
    float spacing = 0.5f;
    LGdipPath tip;
    const LColor tipColour = BuildBrushTipPath(spacing, colour, tip, w, type);
    if (LXmlNode* stamp = NewChild(symbol, L"path")) {
        SetSvgRgb(stamp, L"fill", colour);
        SetSvgOpacity(stamp, L"fill-opacity", tipColour.alpha);
        stamp->SetAttribute(L"stroke-width", L"0");
        stamp->SetAttribute(L"stroke-linecap", L"round");
        WriteStampData(stamp, tip, w / 2, w / 2);
    }
    AppendToContainer(symbol);
    if (!segments) {
        delete group;
        return nullptr;
    }
    WriteSegmentPath(group, segments);
    group->SetAttributeFormat(L"qib:path-opacity", L"%u", opacity);
    group->SetAttributeFormat(L"qib:brush-type", L"%d", type);

    if (UsesStamps(type)) {
        StampPositions positions;
        PlaceStrokeStamps(segments, w, w > 0.0f ? spacing / w : 0.0f, positions);
        wchar_t href[32];
        FormatToBuffer(href, L"#Symbol%d", symbolNumber);
        LXmlNode* tail = nullptr;
        for (uint32_t i = 0; i < positions.count; ++i) {
            const LPointF p = positions.points[i];
            auto* use = new (std::nothrow) LXmlNode;
            if (!use)
                break;
            use->SetName(L"use");
            use->SetAttributeFormat(L"x", L"%.1f", p.x - w / 2);
            use->SetAttributeFormat(L"y", L"%.1f", p.y - w / 2);
            use->SetAttribute(L"xlink:href", href);
            if (RotatesStamps(type))
                use->SetAttributeFormat(L"transform", L"rotate(%d,%.1f,%.1f)", std::rand() % 361, p.x, p.y);
            // Linked directly: a stroke may hold thousands of stamps.
            use->keepWhitespace = group->keepWhitespace;
            if (tail)
                tail->next = use;
            else
                group->firstChild = use;
            tail = use;
        }
    }

    const bool soft = params.softness > 0;
    if (soft || opacity < 255) {
        if (LXmlNode* filter = NewStrokeFilter(m_idCounter)) {
            group->SetAttributeFormat(L"filter", L"url(#filter%d)", m_idCounter);
            if (soft)
                AddBlurPrimitive(filter, params.softness);
            if (opacity < 255)
                AddAlphaPrimitive(filter, soft ? L"blur" : nullptr, opacity);
            AppendDefinition(filter);
        }
    }
    return group;
}

int SvgExportTarget::DrawFreehandStroke(int* status, LTaskContext*, int tipType, PathPoint* points,
                                        StrokeRenderParams* params, PressureSamples* pressure)
{
    if (!params || tipType < 0)
        return *status = kDrawNotDrawn;
    BezierPath segments;
    SegmentsFromAnchors(points, segments);
    const BezierSegment* first = segments.First();
    const float w = params->fill.strokeWidth;
    const uint8_t alpha = params->fill.stroke.alpha;
    const bool textured = pressure != nullptr;
    LXmlNode* element = nullptr;
    if (w <= 1.0f || (params->fill.stroke.IsGradient() && tipType == 0)) {
        element = BuildPlainStroke(first, tipType, alpha, *params);
    } else {
        switch (tipType) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 7:
        case 8:
        case 9:
            element = BuildStampStroke(first, tipType, alpha, *params, textured);
            break;
        case 4:
            if (LXmlNode* under = BuildStampStroke(first, 6, alpha, *params, textured))
                AppendToContainer(under);
            element = BuildStampStroke(first, 5, alpha, *params, textured);
            break;
        case 11:
            element = textured ? BuildStampStroke(first, 11, alpha, *params, true)
                               : BuildPlainStroke(first, 11, alpha, *params);
            break;
        default:
            return *status = kDrawNotDrawn;
        }
    }
    if (!element)
        return *status = kDrawNotDrawn;
    WriteEffectAttributes(params->fill, element);
    AppendToContainer(element);
    return *status = kDrawDone;
}

int SvgExportTarget::FillFreehandShape(int* status, LTaskContext*, PathPoint* points, float strokeWidth,
                                       PaintValue* stroke, PaintValue* fill, LRectF bounds, LPenStyle penStyle)
{
    BezierPath segments;
    SegmentsFromAnchors(points, segments);
    const BezierSegment* first = segments.First();
    if (!first || !stroke || !fill)
        return *status = kDrawDone;
    LXmlNode* path = NewElement(L"path");
    if (!path)
        return *status = kDrawNotDrawn;
    WriteSegmentPath(path, first);
    WriteStrokeData(path, first);
    const bool masked = stroke->HasTransparency() && strokeWidth > 1.0f;
    uint32_t maskNumber = 0;
    if (masked)
        maskNumber = MakeFillPathMask(*path, strokeWidth, penStyle);
    LXmlNode* definition = nullptr;
    if (fill->alpha == 0 && !fill->IsGradient() && !fill->pattern) {
        path->SetAttribute(L"fill", L"none");
        SetSvgRgb(path, L"stroke", stroke->colour);
        path->SetAttributeFormat(L"stroke-width", L"%d", SvgRound(strokeWidth));
    } else {
        bool ok = true;
        definition = SetFillPaint(path, *fill, bounds.left, bounds.top, ok);
        if (!ok) {
            delete path;
            return *status = kDrawNotDrawn;
        }
        if (!definition && stroke->alpha > 0)
            path->SetAttribute(L"qib:accessory", L"pathfill");
        path->SetAttribute(L"fill-rule", L"evenodd");
    }
    if (masked) {
        path->SetAttributeFormat(L"mask", L"url(#fillpathmask%u)", maskNumber);
        path->SetAttribute(L"qib:accessory", L"fillmask");
    }
    AppendDefinition(definition);
    AppendToContainer(path);
    return *status = kDrawDone;
}

int SvgExportTarget::CastFreehandShadow(int* status, LTaskContext* task, int, CustomBrushStyle*, PathPoint*, float,
                                        bool, LPenStyle, ShadowStyle* shadow, LRectF* bounds, PressureSamples*)
{
    if (!shadow || !bounds)
        return *status = kDrawNotDrawn;
    const LRectF& b = *bounds;
    return CastShadow(status, task, shadow, b, shadow->GetBlurPixels(b.left, b.top, b.right, b.bottom), 1.0f);
}

int SvgExportTarget::BevelFreehandStroke(int* status, LTaskContext* task, int tipType, CustomBrushStyle* style,
                                         PathPoint* points, float strokeWidth, PaintValue stroke, float* bevelSize,
                                         LRectF* bounds, PressureSamples* pressure)
{
    if (!bevelSize)
        return *status = kDrawNotDrawn;
    LXmlNode* filter = MakeBevelFilter(*bevelSize);
    if (!filter)
        return *status = kDrawNotDrawn;
    const uint32_t filterNumber = m_lastFilterNumber;
    if (task && task->IsStopRequested()) {
        delete filter;
        return *status = kDrawCancelled;
    }
    StrokeRenderParams params;
    params.fill.strokeWidth = strokeWidth;
    params.fill.stroke = stroke;
    BezierPath segments;
    SegmentsFromAnchors(points, segments);
    const BezierSegment* first = segments.First();
    const bool textured = pressure != nullptr;
    LXmlNode* element = nullptr;
    switch (tipType) {
    case 0:
    case 8:
        element = textured ? BuildStampStroke(first, tipType, 255, params, true)
                           : BuildPlainStroke(first, tipType, 255, params);
        break;
    case 1:
    case 2:
    case 3:
    case 7:
    case 9:
        element = BuildStampStroke(first, tipType, 255, params, textured);
        break;
    case 12: {
        int drawn = kDrawDone;
        if (DrawCustomBrushStroke(&drawn, task, nullptr, style, points, bounds, pressure) == kDrawDone) {
            // Taken out again: the bevelled copy goes in as its own element below.
            LXmlNode* container = CurrentContainer();
            LXmlNode** link = &container->firstChild;
            while (*link && (*link)->next)
                link = &(*link)->next;
            element = *link;
            *link = nullptr;
            TreeChanged();
        }
        break;
    }
    default:
        break;
    }
    if (!element) {
        delete filter;
        return *status = kDrawNotDrawn;
    }
    element->SetAttributeFormat(L"filter", L"url(#filter%d)", filterNumber);
    AppendToContainer(element);
    AppendToContainer(filter);
    return *status = kDrawDone;
}

int SvgExportTarget::BevelFreehandFill(int* status, LTaskContext* task, int tipType, PathPoint* points,
                                       float strokeWidth, PaintValue stroke, PaintValue* fill, LRectF*,
                                       float* bevelSize, PressureSamples* pressure)
{
    if (!bevelSize)
        return *status = kDrawNotDrawn;
    LXmlNode* filter = MakeBevelFilter(*bevelSize);
    if (!filter)
        return *status = kDrawNotDrawn;
    const uint32_t filterNumber = m_lastFilterNumber;
    if (task && task->IsStopRequested()) {
        delete filter;
        return *status = kDrawCancelled;
    }
    StrokeRenderParams params;
    params.fill.strokeWidth = strokeWidth;
    params.fill.stroke = stroke;
    BezierPath segments;
    SegmentsFromAnchors(points, segments);
    const BezierSegment* first = segments.First();
    const bool textured = pressure != nullptr;
    LXmlNode* element = nullptr;
    switch (tipType) {
    case 0:
    case 8:
    case 11:
        element = textured ? BuildStampStroke(first, tipType, 255, params, true)
                           : BuildPlainStroke(first, tipType, 255, params);
        break;
    case 1:
    case 2:
    case 3:
    case 7:
    case 9:
        element = BuildPlainStroke(first, tipType, 255, params);
        break;
    default:
        break;
    }
    if (!element) {
        delete filter;
        return *status = kDrawNotDrawn;
    }
    if (task && task->IsStopRequested()) {
        delete element;
        delete filter;
        return *status = kDrawCancelled;
    }
    element->SetName(L"path");
    if (fill && fill->alpha > 0) {
        SetSvgRgb(element, L"fill", fill->colour);
        SetSvgOpacity(element, L"fill-opacity", fill->alpha);
    }
    element->SetAttributeFormat(L"filter", L"url(#filter%d)", filterNumber);
    AppendToContainer(element);
    AppendToContainer(filter);
    return *status = kDrawDone;
}

int SvgExportTarget::DrawCustomBrushStroke(int* status, LTaskContext*, LGraphics*, CustomBrushStyle* style,
                                           PathPoint* points, LRectF*, PressureSamples* pressure)
{
    if (!style)
        return *status = kDrawNotDrawn;
    const CustomBrushStyle& s = *style;
    const float z = s.size;
    const float d = 2 * z;
    LXmlNode* group = NewElement(L"g");
    LXmlNode* symbol = NewElement(L"symbol");
    if (!group || !symbol) {
        delete group;
        delete symbol;
        return *status = kDrawNotDrawn;
    }
    // The stamps are drawn in the stroke paint; the stamp paint tints the stamp picture.
    const uint32_t strokeColour = s.secondPaint ? s.secondPaint->GetColour() : 0;
    const uint8_t strokeAlpha = s.secondPaint ? s.secondPaint->GetAlpha() : 255;
    const uint32_t stampColour = s.fillPaint ? s.fillPaint->GetColour() : 0;
    SetSvgRgb(group, L"fill", strokeColour);
    group->SetAttribute(L"stroke-width", L"0");
    group->SetAttribute(L"qib:stamp", L"custombrush");
    group->SetAttributeFormat(L"qib:usecolor", L"%d", 0);
    SetSvgRgb(group, L"qib:strokecolor", stampColour);
    group->SetAttributeFormat(L"qib:flipxy", L"%d %d", s.flipVertically ? 1 : 0, s.flipHorizontally ? 1 : 0);
    group->SetAttributeFormat(L"qib:jitterxy", L"%d %d", s.scatterX ? 1 : 0, s.scatterY ? 1 : 0);
    group->SetAttributeFormat(L"qib:counters", L"%d %d %d", s.count, s.countFade, s.seed);
    group->SetAttributeFormat(L"qib:jitterattr", L"%f %f %f %f", s.scatter, s.angleJitter, s.countJitter, s.sizeJitter);
    group->SetAttributeFormat(L"qib:strokeattr", L"%f %f %f %f %f %f", s.outlineWidth, z, s.roundness, s.angle,
                              s.hardness, s.spacing);
    group->SetAttributeFormat(L"qib:pressure", L"%d %d %d %d %d %d %d", s.sizeByPressure ? 1 : 0,
                              s.spacingByPressure ? 1 : 0, s.countByPressure ? 1 : 0, s.countJitterByPressure ? 1 : 0,
                              s.sizeJitterByPressure ? 1 : 0, s.scatterByPressure ? 1 : 0, s.angleByPressure ? 1 : 0);
    BezierPath segments;
    SegmentsFromAnchors(points, segments);
    WriteSegmentPath(group, segments.First());

    const uint32_t symbolNumber = m_idCounter++;
    symbol->SetAttributeFormat(L"id", L"Symbol%d", symbolNumber);
    group->SetAttributeFormat(L"qib:stampid", L"Symbol%d", symbolNumber);
    if (s.outlinePath) {
        BorrowedOutline outline(s.outlinePath);
        if (LXmlNode* stamp = NewChild(symbol, L"path")) {
            SetSvgRgb(stamp, L"fill", strokeColour);
            SetSvgOpacity(stamp, L"fill-opacity", strokeAlpha);
            stamp->SetAttribute(L"stroke-width", L"0");
            stamp->SetAttribute(L"stroke-linecap", L"round");
            WriteStampData(stamp, outline.path, z, z);
        }
    } else if (s.stampImage && s.stampImage->IsValid()) {
        const int32_t iw = s.stampImage->format.width;
        const int32_t ih = s.stampImage->format.height;
        const float scale = d / static_cast<float>(iw > ih ? iw : ih);
        if (LXmlNode* picture = NewChild(symbol, L"image")) {
            picture->SetAttribute(L"preserveAspectRatio", L"none");
            picture->SetAttribute(L"x", L"0");
            picture->SetAttribute(L"y", L"0");
            picture->SetAttributeFormat(L"width", L"%dpx", SvgRound(iw * scale));
            picture->SetAttributeFormat(L"height", L"%dpx", SvgRound(ih * scale));
            SetEmbeddedPng(picture, *s.stampImage);
        }
    }
    AppendToContainer(symbol);

    StampPositions positions;
    PlaceCustomBrushStamps(s, segments.First(), pressure, positions);
    wchar_t href[32];
    FormatToBuffer(href, L"#Symbol%d", symbolNumber);
    LXmlNode* tail = nullptr;
    for (uint32_t i = 0; i < positions.count; ++i) {
        auto* use = new (std::nothrow) LXmlNode;
        if (!use)
            break;
        use->SetName(L"use");
        use->SetAttributeFormat(L"x", L"%.1f", positions.points[i].x - d / 2);
        use->SetAttributeFormat(L"y", L"%.1f", positions.points[i].y - d / 2);
        use->SetAttribute(L"xlink:href", href);
        use->keepWhitespace = group->keepWhitespace;
        if (tail)
            tail->next = use;
        else
            group->firstChild = use;
        tail = use;
    }

    const int32_t blur = SvgRound(z * (1.0f - s.hardness));
    if (blur > 0) {
        if (LXmlNode* filter = NewStrokeFilter(m_idCounter)) {
            group->SetAttributeFormat(L"filter", L"url(#filter%d)", m_idCounter);
            AddBlurPrimitive(filter, blur);
            AppendDefinition(filter);
        }
    }
    AppendToContainer(group);
    return *status = kDrawDone;
}
