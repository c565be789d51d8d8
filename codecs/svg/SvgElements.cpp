// SvgReader: the element walk and the readers of shapes, groups, references, clip paths, gradients,
// stops, patterns and pictures.
#include "codecs/svg/SvgNumbers.h"
#include "codecs/svg/SvgReader.h"
#include "codecs/svg/SvgValues.h"
#include "foundation/threads/LTaskContext.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <new>

namespace {

bool IsElementName(const wchar_t* a, const wchar_t* b)
{
    return a && std::wcscmp(a, b) == 0;
}

bool IsDrawing(const SvgStyle& style)
{
    return style.mode == kSvgModeCollect || style.mode == kSvgModeDraw;
}

// Whether a text node has visible characters (anything above code 32).
bool HasText(const wchar_t* text)
{
    if (!text)
        return false;
    for (; *text; ++text) {
        if (*text > L' ')
            return true;
    }
    return false;
}

} // namespace

int SvgReader::WalkChildren(const LXmlNode& node)
{
    if (task && task->IsStopRequested())
        return 1;
    if (m_failed)
        return 2;
    if (m_depth >= kSvgMaxWalkDepth) {
        Fail();
        return 2;
    }
    ++m_depth;
    int result = 0;
    for (const LXmlNode* child = node.firstChild; child && !m_failed; child = child->next) {
        const wchar_t* name = child->name ? child->name : L"";
        if (!name[0] && !HasText(child->text))
            continue;
        if (++m_elements > kSvgMaxElements || !PushStyle()) {
            Fail();
            break;
        }
        SvgStyle& s = *top;
        bool walkAfter = true;
        int own = -1; // a reader's own result, when it has one
        m_referenceMissing = false;
        if (IsElementName(name, L"svg")) {
            ReadSvgElement(*child);
        } else if (IsElementName(name, L"style")) {
            ReadStyleElement(*child);
        } else if (IsElementName(name, L"defs")) {
            s.mode = kSvgModeDefinitions;
        } else if (IsElementName(name, L"use")) {
            own = ReadUseElement(*child);
            walkAfter = false;
        } else if (IsElementName(name, L"path")) {
            ReadPathElement(*child);
        } else if (IsElementName(name, L"line")) {
            ReadLineElement(*child);
        } else if (IsElementName(name, L"rect")) {
            ReadRectElement(*child);
        } else if (IsElementName(name, L"circle")) {
            ReadCircleElement(*child);
        } else if (IsElementName(name, L"ellipse")) {
            ReadEllipseElement(*child);
        } else if (IsElementName(name, L"polyline")) {
            ReadPolylineElement(*child);
        } else if (IsElementName(name, L"polygon")) {
            ReadPolygonElement(*child);
        } else if (IsElementName(name, L"g") || IsElementName(name, L"symbol")) {
            own = ReadGroupElement(*child);
            walkAfter = false;
        } else if (IsElementName(name, L"text")) {
            s.inText = 1;
            s.afterTspan = 0;
            ReadTextElement(*child);
        } else if (IsElementName(name, L"tspan")) {
            s.inText = 1;
            s.afterTspan = 0;
            ReadTspanElement(*child);
        } else if (!name[0]) {
            // Text after a tspan inside a text is laid out like a tspan.
            if (s.inText && s.afterTspan)
                ReadTspanElement(*child);
        } else if (IsElementName(name, L"tref")) {
            ReadTrefElement(*child);
        } else if (IsElementName(name, L"textPath")) {
            s.inTextPath = 1;
            // Its own text is laid out by its reader: the text node below it is not read again.
            s.afterTspan = 0;
            ReadTextPathElement(*child);
        } else if (IsElementName(name, L"clipPath")) {
            own = ReadClipPathElement(*child);
            walkAfter = s.mode == kSvgModeDefinitions;
        } else if (IsElementName(name, L"linearGradient")) {
            own = ReadLinearGradient(*child);
            walkAfter = false;
        } else if (IsElementName(name, L"radialGradient")) {
            own = ReadRadialGradient(*child);
            walkAfter = false;
        } else if (IsElementName(name, L"stop")) {
            ReadStopElement(*child);
        } else if (IsElementName(name, L"mask")) {
            walkAfter = false;
        } else if (IsElementName(name, L"image")) {
            ReadImageElement(*child);
        } else if (IsElementName(name, L"pattern")) {
            own = ReadPatternElement(*child);
            walkAfter = false;
        }
        if (own >= 0)
            result = own;
        if (m_referenceMissing) {
            // A clip-path naming an unknown id.
            result = 2;
            m_referenceMissing = false;
        }
        if (m_stopped) {
            result = 1;
            m_stopped = false;
        }
        if (walkAfter && result == 0)
            result = WalkChildren(*child);
        const bool hadClip = s.clipActive != 0;
        const bool hadMask = s.mask != 0;
        PopStyle();
        if (top) {
            if (IsElementName(name, L"tspan") && top->inText)
                top->afterTspan = 1;
            if (IsElementName(name, L"text") && top->clipActive)
                top->textInClip = 1;
        }
        if (IsElementName(name, L"textPath"))
            accumulator.Reset();
        if (hadClip && !(top && top->clipActive))
            clipPath.Reset();
        if (hadMask && !(top && top->mask))
            maskImage.Free();
    }
    --m_depth;
    return m_failed ? 2 : result;
}

void SvgReader::ReadSvgElement(const LXmlNode& element)
{
    ApplyAttributes(element, false);
    ResolvePercentages();
    SvgStyle& s = *top;
    if (s.hasViewBox) {
        if (!hasViewBox) {
            std::memcpy(viewBox, s.viewBox, sizeof(viewBox));
            hasViewBox = 1;
        }
        if (s.width.value == 0)
            s.width.value = s.viewBox[2];
        if (s.height.value == 0)
            s.height.value = s.viewBox[3];
    }
    ResolvePaintServers();
    if (!sizeKnown && (width == 0 || height == 0)) {
        const float w = s.width.value;
        const float h = s.height.value;
        width = std::isfinite(w) && w > 0 && w <= 16777216.0f ? static_cast<int32_t>(w) : 0;
        height = std::isfinite(h) && h > 0 && h <= 16777216.0f ? static_cast<int32_t>(h) : 0;
        if (width != 0 && height != 0) {
            sizeKnown = 1;
        } else {
            if (width == 0)
                width = 1024;
            if (height == 0)
                height = 768;
        }
    }
}

uint64_t SvgReader::ExpandedSize(const LXmlNode& node, int depth)
{
    constexpr uint64_t kTooLarge = static_cast<uint64_t>(kSvgMaxElements) + 1;
    if (depth > kSvgMaxReferenceDepth)
        return kTooLarge;
    const auto known = m_sizes.find(&node);
    if (known != m_sizes.end())
        return known->second;
    uint64_t size = 1;
    bool exact = true;
    if (IsElementName(node.name, L"use")) {
        LString id;
        const wchar_t* href = node.GetAttribute(L"xlink:href", L"");
        if (const wchar_t* hash = std::wcschr(href, L'#'))
            id.Assign(hash + 1);
        const LXmlNode* target = id.IsEmpty() ? nullptr : FindId(id);
        if (target && target != &node) {
            const uint64_t inner = ExpandedSize(*target, depth + 1);
            exact = inner < kTooLarge;
            size += inner;
        }
    }
    for (const LXmlNode* child = node.firstChild; child && size < kTooLarge; child = child->next) {
        const uint64_t inner = ExpandedSize(*child, depth);
        exact = exact && inner < kTooLarge;
        size += inner;
    }
    if (size > kTooLarge)
        size = kTooLarge;
    // Sizes cut short by the reference depth depend on where they were asked for: not kept.
    if (exact || depth == 0)
        m_sizes.emplace(&node, size);
    return size;
}

int SvgReader::ReadGroupElement(const LXmlNode& element)
{
    ApplyAttributes(element, false);
    if (!IsDrawing(*top))
        return 0;
    ResolvePercentages();
    PreparePaints();
    return WalkChildren(element);
}

int SvgReader::ReadUseElement(const LXmlNode& element)
{
    ApplyAttributes(element, false);
    if (top->mode == kSvgModeDefinitions)
        return 0;
    ResolvePercentages();
    const LXmlNode* target = FindId(top->reference);
    if (!target)
        return 2;
    // A use that would expand past the budget fails before anything is read.
    if (m_elements + ExpandedSize(*target, 0) > kSvgMaxElements) {
        Fail();
        return 2;
    }
    if (!OpenReference(target))
        return 2;
    int result = 0;
    const wchar_t* name = target->name;
    if (IsElementName(name, L"path")) {
        ReadPathElement(*target);
    } else if (IsElementName(name, L"line")) {
        ReadLineElement(*target);
    } else if (IsElementName(name, L"rect")) {
        ReadRectElement(*target);
    } else if (IsElementName(name, L"polyline")) {
        ReadPolylineElement(*target);
    } else if (IsElementName(name, L"polygon")) {
        ReadPolygonElement(*target);
    } else if (IsElementName(name, L"circle")) {
        ReadCircleElement(*target);
    } else if (IsElementName(name, L"ellipse")) {
        ReadEllipseElement(*target);
    } else if (IsElementName(name, L"text")) {
        top->inText = 1;
        top->afterTspan = 0;
        ReadTextElement(*target);
    } else if (IsElementName(name, L"textPath")) {
        top->inTextPath = 1;
        ReadTextPathElement(*target);
    } else if (IsElementName(name, L"g")) {
        result = ReadGroupElement(*target);
    }
    CloseReference();
    if (m_stopped) {
        m_stopped = false;
        result = 1;
    }
    return m_failed ? 2 : result;
}

void SvgReader::ReadPathData(const wchar_t* text)
{
    SvgStyle& s = *top;
    if (s.mode == kSvgModeDraw) {
        SvgPathItem* item = new (std::nothrow) SvgPathItem;
        if (!item) {
            Fail();
            return;
        }
        CopyStyleToItem(*item);
        AppendItem(item);
        if (m_failed)
            return;
        ReadSvgPathData(text, s.x.value, s.y.value, item, nullptr, this);
    } else if (s.mode == kSvgModeCollect) {
        ReadSvgPathData(text, s.x.value, s.y.value, nullptr, &accumulator, this);
    }
}

void SvgReader::ReadPathElement(const LXmlNode& element)
{
    ApplyAttributes(element, false);
    if (!IsDrawing(*top))
        return;
    ResolvePercentages();
    PreparePaints();
    const wchar_t* d = element.GetAttribute(L"d", nullptr);
    if (!d)
        return;
    if (unitScale != 1.0f)
        top->transform.PreScale(unitScale, unitScale);
    ReadPathData(d);
    if (top->mode == kSvgModeDraw)
        accumulator.Reset();
}

namespace {

// Maps a point by the style transform (used while a clip makes shapes share one space).
void MapShapePoint(const SvgStyle& style, float& x, float& y)
{
    style.transform.TransformPoint(x, y);
}

} // namespace

void SvgReader::ReadLineElement(const LXmlNode& element)
{
    ApplyAttributes(element, false);
    SvgStyle& s = *top;
    if (!IsDrawing(s))
        return;
    ResolvePercentages();
    float x1 = s.x1.value, y1 = s.y1.value, x2 = s.x2.value, y2 = s.y2.value;
    if (s.clipActive) {
        MapShapePoint(s, x1, y1);
        MapShapePoint(s, x2, y2);
        s.transform.SetIdentity();
    }
    ExtendExtent(x1, y1);
    ExtendExtent(x2, y2);
    if (s.mode == kSvgModeCollect) {
        accumulator.StartFigure();
        accumulator.AddLine(x1, y1, x2, y2);
        return;
    }
    PreparePaints();
    SvgLineItem* item = new (std::nothrow) SvgLineItem;
    if (!item) {
        Fail();
        return;
    }
    item->x1.value = x1;
    item->y1.value = y1;
    item->x2.value = x2;
    item->y2.value = y2;
    item->SetBox(x1, y1, x2, y2);
    CopyStyleToItem(*item);
    AppendItem(item);
}

void SvgReader::ReadRectElement(const LXmlNode& element)
{
    ApplyAttributes(element, false);
    SvgStyle& s = *top;
    if (!IsDrawing(s))
        return;
    ResolvePercentages();
    float x = s.x.value, y = s.y.value, w = s.width.value, h = s.height.value;
    float rx = s.rx.value, ry = s.ry.value;
    if (s.clipActive) {
        float x1 = x + w, y1 = y + h;
        float cornerX = x + 2 * rx, cornerY = y + 2 * ry;
        float originX = x, originY = y;
        MapShapePoint(s, x, y);
        MapShapePoint(s, x1, y1);
        MapShapePoint(s, cornerX, cornerY);
        MapShapePoint(s, originX, originY);
        w = x1 - x;
        h = y1 - y;
        rx = (cornerX - originX) / 2;
        ry = (cornerY - originY) / 2;
        s.transform.SetIdentity();
    }
    ExtendExtent(x, y);
    ExtendExtent(x + w, y + h);
    s.lastBox[0] = x;
    s.lastBox[1] = y;
    s.lastBox[2] = w;
    s.lastBox[3] = h;
    if (s.mode == kSvgModeCollect) {
        accumulator.StartFigure();
        accumulator.AddRectangle(x, y, w, h);
        return;
    }
    PreparePaints();
    SvgRectItem* item = new (std::nothrow) SvgRectItem;
    if (!item) {
        Fail();
        return;
    }
    item->x.value = x;
    item->y.value = y;
    item->width.value = w;
    item->height.value = h;
    item->rx.value = rx;
    item->ry.value = ry;
    item->SetBox(x, y, x + w, y + h);
    CopyStyleToItem(*item);
    AppendItem(item);
}

void SvgReader::ReadCircleElement(const LXmlNode& element)
{
    ApplyAttributes(element, false);
    SvgStyle& s = *top;
    if (!IsDrawing(s))
        return;
    ResolvePercentages();
    float cx = s.cx.value, cy = s.cy.value, r = s.r.value;
    if (s.clipActive) {
        float ex = cx + 2 * r, ey = cy + 2 * r;
        MapShapePoint(s, cx, cy);
        MapShapePoint(s, ex, ey);
        const float hx = std::fabs(ex - cx) / 2;
        const float hy = std::fabs(ey - cy) / 2;
        r = hx > hy ? hx : hy;
        s.transform.SetIdentity();
    }
    ExtendExtent(cx - r, cy - r);
    ExtendExtent(cx + r, cy + r);
    s.lastBox[0] = cx - r;
    s.lastBox[1] = cy - r;
    s.lastBox[2] = 2 * r;
    s.lastBox[3] = 2 * r;
    if (s.mode == kSvgModeCollect) {
        accumulator.StartFigure();
        accumulator.AddCircle(cx, cy, r);
        return;
    }
    PreparePaints();
    SvgCircleItem* item = new (std::nothrow) SvgCircleItem;
    if (!item) {
        Fail();
        return;
    }
    item->cx.value = cx;
    item->cy.value = cy;
    item->r.value = r;
    item->SetBox(cx - r, cy - r, cx + r, cy + r);
    CopyStyleToItem(*item);
    AppendItem(item);
}

void SvgReader::ReadEllipseElement(const LXmlNode& element)
{
    ApplyAttributes(element, false);
    SvgStyle& s = *top;
    if (!IsDrawing(s))
        return;
    ResolvePercentages();
    float cx = s.cx.value, cy = s.cy.value, rx = s.rx.value, ry = s.ry.value;
    if (s.clipActive) {
        float ex = cx + 2 * rx, ey = cy + 2 * ry;
        MapShapePoint(s, cx, cy);
        MapShapePoint(s, ex, ey);
        rx = std::fabs(ex - cx) / 2;
        ry = std::fabs(ey - cy) / 2;
        s.transform.SetIdentity();
    }
    ExtendExtent(cx - rx, cy - ry);
    ExtendExtent(cx + rx, cy + ry);
    s.lastBox[0] = cx - rx;
    s.lastBox[1] = cy - ry;
    s.lastBox[2] = 2 * rx;
    s.lastBox[3] = 2 * ry;
    if (s.mode == kSvgModeCollect) {
        accumulator.StartFigure();
        accumulator.AddEllipse(cx, cy, rx, ry);
        return;
    }
    PreparePaints();
    SvgEllipseItem* item = new (std::nothrow) SvgEllipseItem;
    if (!item) {
        Fail();
        return;
    }
    item->cx.value = cx;
    item->cy.value = cy;
    item->rx.value = rx;
    item->ry.value = ry;
    item->SetBox(cx - rx, cy - ry, cx + rx, cy + ry);
    CopyStyleToItem(*item);
    AppendItem(item);
}

void SvgReader::ReadPolylineElement(const LXmlNode& element)
{
    ReadPointList(element, kSvgPolyline);
}

void SvgReader::ReadPolygonElement(const LXmlNode& element)
{
    ReadPointList(element, kSvgPolygon);
}

void SvgReader::ReadPointList(const LXmlNode& element, int32_t kind)
{
    ApplyAttributes(element, false);
    SvgStyle& s = *top;
    if (!IsDrawing(s))
        return;
    ResolvePercentages();
    if (unitScale != 1.0f)
        s.transform.PreScale(unitScale, unitScale);
    const wchar_t* cursor = element.GetAttribute(L"points", nullptr);
    if (!cursor)
        return;
    SvgPoint* head = nullptr;
    SvgPoint** tail = &head;
    float pair[2];
    bool whole = ReadNumbers(cursor, 2, pair);
    if (!whole)
        return;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    uint32_t count = 0;
    for (;;) {
        float x = pair[0], y = pair[1];
        if (s.clipActive)
            MapShapePoint(s, x, y);
        SvgPoint* point = new (std::nothrow) SvgPoint{x, y, nullptr};
        if (!point) {
            whole = false;
            break;
        }
        *tail = point;
        tail = &point->next;
        minX = count == 0 || x < minX ? x : minX;
        minY = count == 0 || y < minY ? y : minY;
        maxX = count == 0 || x > maxX ? x : maxX;
        maxY = count == 0 || y > maxY ? y : maxY;
        ++count;
        if (count > kSvgMaxElements) {
            whole = false;
            Fail();
            break;
        }
        SkipSvgSeparators(cursor);
        if (!*cursor)
            break;
        if (!ReadNumbers(cursor, 2, pair)) {
            whole = false;
            break;
        }
    }
    if (!whole) {
        while (SvgPoint* point = head) {
            head = point->next;
            delete point;
        }
        return;
    }
    if (s.clipActive)
        s.transform.SetIdentity();
    for (const SvgPoint* point = head; point; point = point->next)
        ExtendExtent(point->x, point->y);
    s.lastBox[0] = minX;
    s.lastBox[1] = minY;
    s.lastBox[2] = maxX - minX;
    s.lastBox[3] = maxY - minY;
    if (s.mode == kSvgModeCollect) {
        accumulator.StartFigure();
        LPointF previous{head->x, head->y};
        for (const SvgPoint* point = head->next; point; point = point->next) {
            accumulator.AddLine(previous.x, previous.y, point->x, point->y);
            previous = LPointF{point->x, point->y};
        }
        while (SvgPoint* point = head) {
            head = point->next;
            delete point;
        }
        return;
    }
    PreparePaints();
    SvgPointsItem* item = new (std::nothrow) SvgPointsItem(kind);
    if (!item) {
        while (SvgPoint* point = head) {
            head = point->next;
            delete point;
        }
        Fail();
        return;
    }
    item->points = head;
    item->SetBox(minX, minY, maxX, maxY);
    CopyStyleToItem(*item);
    AppendItem(item);
}

int SvgReader::ReadClipPathElement(const LXmlNode& element)
{
    ApplyAttributes(element, false);
    SvgStyle& s = *top;
    if (s.gradientUnits == -1)
        s.gradientUnits = 0;
    if (!IsDrawing(s))
        return 0;
    ResolvePercentages();
    ResolvePaintServers();
    return WalkChildren(element);
}

int SvgReader::ReadLinearGradient(const LXmlNode& element)
{
    return ReadGradient(element, false);
}

int SvgReader::ReadRadialGradient(const LXmlNode& element)
{
    return ReadGradient(element, true);
}

int SvgReader::ReadGradient(const LXmlNode& element, bool radial)
{
    ApplyAttributes(element, false);
    SvgStyle& s = *top;
    if (s.mode != kSvgModeCollect)
        return 0;
    int result = WalkChildren(element);
    if (result != 0)
        return result;
    if (!s.reference.IsEmpty() && s.localReference) {
        const LXmlNode* target = FindId(s.reference);
        if (!target)
            return 2;
        if (!OpenReference(target))
            return 2;
        const int32_t mode = s.mode;
        const SvgLength cx = s.cx, cy = s.cy, r = s.r;
        const LMatrix4 gradientTransform = s.gradientTransform;
        s.reference.Free();
        s.localReference = 0;
        s.mode = kSvgModeCollect;
        if (IsElementName(target->name, L"linearGradient"))
            result = ReadGradient(*target, false);
        else if (radial && IsElementName(target->name, L"radialGradient"))
            result = ReadGradient(*target, true);
        s.mode = mode;
        if (cx.value != 0)
            s.cx = cx;
        if (cy.value != 0)
            s.cy = cy;
        if (r.value != 0)
            s.r = r;
        s.gradientTransform = gradientTransform;
        CloseReference();
        if (result != 0 || m_failed)
            return m_failed ? 2 : result;
    }
    s.serverKind = radial ? kSvgServerRadial : kSvgServerLinear;
    if (s.gradientUnits == -1)
        s.gradientUnits = 1;
    if (!radial) {
        if (s.x1.value == 0 && s.x2.value == 0 && s.y1.value == 0 && s.y2.value == 0) {
            s.x1 = SvgLength{0, 1};
            s.y1 = SvgLength{0, 1};
            s.y2 = SvgLength{0, 1};
            s.x2 = SvgLength{1, 1};
        }
    } else {
        LMatrix4 identity;
        identity.SetIdentity();
        if (std::memcmp(identity.m, s.gradientTransform.m, sizeof(identity.m)) == 0) {
            if (s.cx.value == 0)
                s.cx = SvgLength{0.5f, 1};
            if (s.cy.value == 0)
                s.cy = SvgLength{0.5f, 1};
            if (s.r.value == 0)
                s.r = SvgLength{0.5f, 1};
        }
    }
    return 0;
}

void SvgReader::ReadStopElement(const LXmlNode& element)
{
    SvgStyle& s = *top;
    if (IsDrawing(s)) {
        SvgStopRecord* stop = new (std::nothrow) SvgStopRecord{nullptr, 0, 0.0f, 1.0f};
        if (!stop) {
            Fail();
            return;
        }
        SvgStopRecord** slot = &s.stops;
        while (*slot)
            slot = &(*slot)->next;
        *slot = stop;
    }
    ApplyAttributes(element, true);
}

int SvgReader::ReadPatternElement(const LXmlNode& element)
{
    ApplyAttributes(element, false);
    SvgStyle& s = *top;
    if (s.serverKind == kSvgServerPattern || !IsDrawing(s))
        return 0;
    s.serverKind = kSvgServerPattern;
    return WalkChildren(element);
}
