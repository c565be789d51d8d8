// Paths of the program's own SVG: the segment list of "qib:path", freehand strokes by "qib:stamp",
// custom-brush strokes with the picture of their symbol, pens and filled paths, and erase strokes of
// the paths inside masks.
#include "targets/svgimport/SvgOwnElements.h"

#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/project/Project.h"
#include "document/records/PaintValue.h"
#include "elements/brushes/CustomBrushElement.h"
#include "elements/freehand/PaintedStrokes.h"
#include "elements/freehand/PenStroke.h"
#include "elements/paths/FilledPathElement.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/memory/LMemory.h"
#include "graphics/LGdipPath.h"
#include "imaging/LImage.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "targets/svgimport/SvgImportEffects.h"
#include "targets/svgimport/SvgImportPaints.h"
#include "targets/svgimport/SvgImportRequest.h"
#include "targets/svgimport/SvgImportState.h"
#include "targets/svgimport/SvgImportValues.h"
#include "targets/svgimport/SvgOwnShared.h"

#include <cwchar>
#include <memory>
#include <new>
#include <string>

namespace {

struct AnchorDeleter {
    void operator()(PathPoint* anchor) const { LFree(anchor); }
};
using OwnedAnchor = std::unique_ptr<PathPoint, AnchorDeleter>;

// What every kind of path reads: width, stroke colour or gradient, opacity and drop shadow.
struct PathStyle {
    float width = 0.0f;
    bool hasStroke = false;
    LColor colour{0, 255};
    OwnedSvgPaint gradient;
    bool hasShadow = false;
    ShadowStyle shadow;
};

void ReadPathStyle(const SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group, PathStyle& style)
{
    if (!GetAttrFloat(element, L"qib:stampwidth", style.width))
        GetAttrFloat(element, L"stroke-width", style.width);
    const wchar_t* stroke = element.GetAttribute(L"stroke", nullptr);
    if (ParseRgbColour(element, L"stroke", style.colour)) {
        style.hasStroke = true;
    } else if (stroke && stroke[0]) {
        // "none" is written for no outline; anything else that is not a colour names a gradient.
        style.hasStroke = std::wcscmp(stroke, L"none") != 0;
        style.gradient.reset(ReadStrokeGradientPaint(&request, element, group));
    }
    int32_t opacity = 255;
    GetAttrInt(element, L"qib:path-opacity", opacity);
    style.colour.alpha = static_cast<uint8_t>(opacity & 0xFF);
    LArray<int32_t> values;
    if (GetAttrIntList(element, L"qib:shadow", values, L",") && values.count >= 4) {
        style.shadow.blur = static_cast<uint32_t>(values[0]);
        style.shadow.offsetX = values[1];
        style.shadow.offsetY = values[2];
        style.shadow.size = values[3];
        LColor colour{0, 255};
        ParseRgbColour(element, L"qib:shadow-color", colour);
        style.shadow.colour = colour.colour;
        style.shadow.alpha = colour.alpha;
        style.hasShadow = true;
    }
}

// The path becomes the record's input path and, as it is, its smoothed path: the stroke keeps exactly
// the anchors read.
template <typename Record>
bool TakePath(Record& record, std::unique_ptr<EditablePath>& path)
{
    record.smoothing = 0.0f;
    record.SetInputPath(*path);
    delete record.smoothed;
    record.smoothed = path.release();
    return record.input != nullptr;
}

// The pen of a "pen" stamp, or of another path with an outline or a pen fill.
Element* MakePen(SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group, PathStyle& style,
                 std::unique_ptr<EditablePath>& path, bool penKind)
{
    PenProperties record;
    if (OwnedSvgPaint fill{ReadFillPaint(request, element, group)})
        record.SetFillPaint(fill.get());
    float width = style.width;
    if (!penKind && width < 1.0f && !style.gradient)
        style.colour.alpha = 0; // a fill-only pen draws no outline
    record.SetStrokePaint(style.gradient ? *style.gradient : PaintValue::FromColour(style.colour));
    int32_t type = 0;
    if (GetAttrInt(element, L"qib:brush-type", type))
        record.penType = type;
    if (width < 1.0f)
        width = 1.0f;
    record.width = width;
    float bevel = 0.0f;
    if (penKind && GetAttrFloat(element, L"qib:bevel", bevel))
        static_cast<LOptionalValue&>(record).Set(bevel);
    if (style.hasShadow)
        static_cast<ShadowHolder&>(record).Set(&style.shadow);
    ReadStrokeGlows(element, record);
    if (!TakePath(record, path))
        return nullptr;
    return new (std::nothrow) PenStroke(record);
}

Element* MakeFilledPath(SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group,
                        const EditablePath& path)
{
    if (path.GetPointCount() <= 2)
        return nullptr;
    OwnedSvgPaint fill{ReadFillPaint(request, element, group)};
    if (!fill)
        return nullptr;
    LGdipPath outline;
    if (!path.BuildGdipPath(outline))
        return nullptr;
    return new (std::nothrow) FilledPathElement(outline, *fill);
}

Element* MakeCustomBrush(SvgImportRequest& request, const LXmlNode& element, std::unique_ptr<EditablePath>& path)
{
    const wchar_t* id = element.GetAttribute(L"qib:stampid", nullptr);
    if (!id || !id[0])
        return nullptr;
    std::unique_ptr<LImage> stamp(TakeSymbolImage(request, id));
    if (!stamp)
        return nullptr;
    CustomBrushStyle style;
    if (!style.SetStampImage(*stamp))
        return nullptr;
    ReadStampStyle(style, element);
    CustomBrushProperties record;
    record.style = style;
    ReadStrokeGlows(element, record);
    if (!TakePath(record, path))
        return nullptr;
    return new (std::nothrow) CustomBrushElement(record);
}

template <typename Stroke, typename Record>
Element* MakePaintedStroke(Record& record, const LXmlNode& element, const PathStyle& style,
                           std::unique_ptr<EditablePath>& path, bool glows)
{
    record.size = style.width;
    record.colour = style.colour.colour;
    record.alpha = style.colour.alpha;
    if (glows)
        ReadStrokeGlows(element, record);
    if (!TakePath(record, path))
        return nullptr;
    return new (std::nothrow) Stroke(record);
}

Element* MakeStroke(SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group, PathStyle& style,
                    std::unique_ptr<EditablePath>& path)
{
    if (IsStampKind(element, L"pencil")) {
        PencilProperties record;
        record.size = style.width;
        record.paint = PaintValue::FromColour(style.colour);
        ReadStrokeGlows(element, record);
        if (!TakePath(record, path))
            return nullptr;
        return new (std::nothrow) PencilStroke(record);
    }
    if (IsStampKind(element, L"spray")) {
        SprayProperties record;
        return MakePaintedStroke<SprayPaintStroke>(record, element, style, path, true);
    }
    if (IsStampKind(element, L"brush")) {
        BrushProperties record;
        return MakePaintedStroke<BrushStroke>(record, element, style, path, false);
    }
    if (IsStampKind(element, L"crayon")) {
        CrayonProperties record;
        return MakePaintedStroke<CrayonStroke>(record, element, style, path, true);
    }
    if (IsStampKind(element, L"marker")) {
        MarkerProperties record;
        return MakePaintedStroke<MarkerStroke>(record, element, style, path, true);
    }
    if (IsStampKind(element, L"custombrush"))
        return MakeCustomBrush(request, element, path);
    if (IsStampKind(element, L"pen"))
        return MakePen(request, element, group, style, path, true);
    if (!style.hasStroke && !PresentAttribute(element, L"qib:penfill"))
        return MakeFilledPath(request, element, group, *path);
    return MakePen(request, element, group, style, path, false);
}

// Reads the next decimal of a "qib:path" group; false at the group's end or an empty value.
bool NextValue(const wchar_t*& walk, const wchar_t* end, std::wstring& value)
{
    if (walk >= end)
        return false;
    const wchar_t* comma = walk;
    while (comma < end && *comma != L',')
        ++comma;
    value.assign(walk, comma);
    walk = comma < end ? comma + 1 : end;
    return !value.empty();
}

} // namespace

bool ReadQibPath(const LXmlNode& element, EditablePath& path)
{
    const wchar_t* value = element.GetAttribute(L"qib:path", nullptr);
    if (!value || !value[0])
        return false;
    OwnedAnchor anchor;
    LPointF pending{0, 0};
    bool hasPending = false;
    LPointF first{0, 0};
    bool startsFigure = false;
    int role = 0;
    const auto append = [&](OwnedAnchor& owned) { path.AddPoint(owned.release(), false, false); };
    std::wstring x, y;
    const wchar_t* group = value;
    while (*group) {
        const wchar_t* groupEnd = group;
        while (*groupEnd && *groupEnd != L' ')
            ++groupEnd;
        const wchar_t* walk = group;
        while (NextValue(walk, groupEnd, x)) {
            if (x[0] == L'M') {
                x.erase(0, 1);
                hasPending = false;
                startsFigure = true;
            }
            if (x.empty() || !NextValue(walk, groupEnd, y))
                break;
            const LPointF point{std::wcstof(x.c_str(), nullptr), std::wcstof(y.c_str(), nullptr)};
            if (role == 0) {
                anchor.reset(PathPoint::NewAt(point));
                if (!anchor)
                    return true;
                anchor->kind = startsFigure ? 1 : 0;
                startsFigure = false;
                if (hasPending)
                    anchor->incoming = pending;
                else
                    first = point;
                hasPending = false;
            } else if (role == 1) {
                anchor->outgoing = point;
            } else {
                pending = point;
                hasPending = true;
                append(anchor);
                if (pending.x == first.x && pending.y == first.y) {
                    // The figure closes on its first point: the closing anchor, and a new figure next.
                    OwnedAnchor closing(PathPoint::NewAt(first));
                    if (closing)
                        append(closing);
                    hasPending = false;
                }
            }
            role = (role + 1) % 3;
        }
        group = *groupEnd ? groupEnd + 1 : groupEnd;
    }
    if (anchor)
        append(anchor);
    return true;
}

bool ReadStampStyle(CustomBrushStyle& style, const LXmlNode& element)
{
    if (!element.name || std::wcscmp(element.name, L"g") != 0)
        return false;
    LArray<int32_t> ints;
    if (GetAttrIntList(element, L"qib:usecolor", ints, L" "))
        style.SetUseColorFlag(ints[0] == 1);
    ints.SetCount(0);
    if (GetAttrIntList(element, L"qib:flipxy", ints, L" ") && ints.count >= 2)
        style.SetFlip(ints[0] == 1, ints[1] == 1);
    ints.SetCount(0);
    if (GetAttrIntList(element, L"qib:jitterxy", ints, L" ") && ints.count >= 2) {
        style.scatterX = ints[0] == 1;
        style.scatterY = ints[1] == 1;
    }
    ints.SetCount(0);
    if (GetAttrIntList(element, L"qib:counters", ints, L" ") && ints.count >= 3) {
        style.count = ints[0];
        style.countFade = ints[1];
        if (style.seed == -1)
            style.seed = ints[2];
    }
    ints.SetCount(0);
    if (GetAttrIntList(element, L"qib:pressure", ints, L" ") && ints.count >= 7) {
        style.sizeByPressure = ints[0] == 1;
        style.spacingByPressure = ints[1] == 1;
        style.countByPressure = ints[2] == 1;
        style.countJitterByPressure = ints[3] == 1;
        style.sizeJitterByPressure = ints[4] == 1;
        style.scatterByPressure = ints[5] == 1;
        style.angleByPressure = ints[6] == 1;
    }
    LArray<float> floats;
    if (GetAttrFloatList(element, L"qib:strokeattr", floats, L" ") && floats.count >= 6) {
        style.outlineWidth = floats[0];
        style.SetSize(floats[1]);
        style.SetRoundness(floats[2]);
        style.angle = floats[3];
        style.hardness = floats[4];
        style.spacing = floats[5];
    }
    floats.SetCount(0);
    if (GetAttrFloatList(element, L"qib:jitterattr", floats, L" ") && floats.count >= 4) {
        style.scatter = floats[0];
        style.angleJitter = floats[1];
        style.countJitter = floats[2];
        style.sizeJitter = floats[3];
    }
    LColor colour{0, 255};
    if (ParseRgbColour(element, L"qib:strokecolor", colour))
        style.SetStampPaint(StylePaint(colour.colour, colour.alpha));
    return true;
}

bool ImportSvgPath(SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group)
{
    std::unique_ptr<EditablePath> path(new (std::nothrow) EditablePath(CanvasWidth(request), CanvasHeight(request)));
    if (!path)
        return false;
    const bool read = ReadQibPath(element, *path);
    const bool inMask = IsInsideMask(request);
    const bool isPath = element.name && std::wcscmp(element.name, L"path") == 0;
    bool accepted = read && (PresentAttribute(element, L"qib:penfill") || !isPath);
    if (!accepted)
        accepted = IsStampKind(element, L"pathtext") || IsStampKind(element, L"simplepath") ||
                   IsStampKind(element, L"pen") || inMask;
    if (!accepted || path->GetPointCount() == 0)
        return false;
    if (inMask)
        return AddEraseStrokeFromPath(request, element, path.release(), -1.0f);
    // A stroke drawn in its own frame carries the frame's place as "translate" of its transform.
    LPointF shift{0, 0}, scale{1, 1};
    float rotation = 0.0f;
    if (ReadTransform(element, shift, scale, rotation) && (shift.x != 0.0f || shift.y != 0.0f)) {
        for (PathPoint* anchor = path->First(); anchor; anchor = anchor->Next())
            anchor->Offset(shift.x, shift.y);
    }
    PathStyle style;
    ReadPathStyle(request, element, group, style);
    return AddConvertedElement(request, group, element, MakeStroke(request, element, group, style, path));
}
