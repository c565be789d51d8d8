// The SVG export target's attributes on written nodes, background, erase masks, text boxes, erasable
// groups and traced paths.
#include "targets/svg/SvgExportTarget.h"

#include "document/paths/PathPoint.h"
#include "document/strokes/EraseStroke.h"
#include "foundation/text/LFormat.h"
#include "foundation/threads/LTaskContext.h"
#include "graphics/LGdipPath.h"
#include "targets/svg/SvgWriting.h"

#include <cwchar>
#include <new>

namespace {

bool NameMatches(const LXmlNode& node, const wchar_t* tag)
{
    return node.name && (!tag || !std::wcscmp(node.name, tag));
}

bool HasAttribute(const LXmlNode& node, const wchar_t* attribute)
{
    return !attribute || node.GetAttribute(attribute, nullptr) != nullptr;
}

// The last child of the level that matches; with none, the level's last "g" to search in next.
LXmlNode* FindLastMatching(LXmlNode* level, const wchar_t* tag, const wchar_t* attribute)
{
    while (level) {
        LXmlNode* found = nullptr;
        LXmlNode* lastGroup = nullptr;
        for (LXmlNode* child = level->firstChild; child; child = child->next) {
            if (NameMatches(*child, tag) && HasAttribute(*child, attribute))
                found = child;
            if (child->name && !std::wcscmp(child->name, L"g"))
                lastGroup = child;
        }
        if (found)
            return found;
        level = lastGroup;
    }
    return nullptr;
}

// " M%d,%d", " L%d,%d", " C%d,%d %d,%d %d,%d" and " Z" of a GDI+ path's points.
void AppendRoundedPathData(LString& d, const LGdipPath& path)
{
    LGdipPathIterator it(&path);
    while (!it.AtEnd()) {
        const int type = it.GetSegmentType();
        const LPointF* p = it.CurrentPoints();
        if (type == 128)
            d.Append(L" Z");
        else if (type == 0)
            d.Format(L" M%d,%d", SvgRound(p[0].x), SvgRound(p[0].y));
        else if (type == 3)
            d.Format(L" C%d,%d %d,%d %d,%d", SvgRound(p[0].x), SvgRound(p[0].y), SvgRound(p[1].x), SvgRound(p[1].y),
                     SvgRound(p[2].x), SvgRound(p[2].y));
        else
            d.Format(L" L%d,%d", SvgRound(p[0].x), SvgRound(p[0].y));
        it.Next();
    }
}

} // namespace

void SvgExportTarget::SetNodeAttribute(const wchar_t* name, const wchar_t* value, const wchar_t* tag,
                                       const wchar_t* attribute, int back)
{
    if (!name || !value || !m_root.firstChild)
        return;
    LXmlNode* found = nullptr;
    LXmlNode* level = m_layerGroup ? m_layerGroup : &m_root;
    if (m_layerGroup) {
        found = FindLastMatching(m_layerGroup, tag, attribute);
    } else {
        // Without a layer group (inside an effect group's target) the wanted attribute counts too: the
        // last "g" may be a glow's group drawn after the erasable one.
        for (LXmlNode* child = m_root.firstChild; child; child = child->next) {
            if (NameMatches(*child, tag) && HasAttribute(*child, attribute))
                found = child;
        }
    }
    if (!found)
        return;
    m_serialisedValid = false;
    if (!std::wcscmp(name, L"id")) {
        wchar_t id[260];
        FormatToBuffer(id, L"%s-%u", value, m_shadowCounter - static_cast<uint32_t>(back));
        SetCleanAttribute(found, L"id", id);
    } else if (!std::wcscmp(value, L"gradient")) {
        if (m_lastPaintNumber != 0 || m_idCounter != 0)
            found->SetAttributeFormat(name, L"url(#grad%u)", m_lastPaintNumber);
    } else if (!std::wcscmp(value, L"pattern")) {
        if (m_lastPaintNumber != 0 || m_idCounter != 0)
            found->SetAttributeFormat(name, L"url(#Pattern%u)", m_lastPaintNumber);
    } else {
        SetCleanAttribute(found, name, value);
        if (!std::wcscmp(name, L"mask") && !std::wcscmp(found->GetAttribute(L"qib:stamp", L""), L"pen")) {
            // A pen's fill path is masked with its stroke: the last path up to the stroke.
            LXmlNode* fillPath = nullptr;
            for (LXmlNode* child = level->firstChild; child && child != found; child = child->next) {
                if (child->name && !std::wcscmp(child->name, L"path"))
                    fillPath = child;
            }
            if (fillPath)
                SetCleanAttribute(fillPath, L"mask", value);
        }
    }
}

int SvgExportTarget::DrawBackground(int* status, uint32_t pixel)
{
    LXmlNode* rect = NewElement(L"rect");
    if (!rect)
        return *status = kDrawNotDrawn;
    const uint8_t blue = pixel & 0xFF;
    const uint8_t green = (pixel >> 8) & 0xFF;
    const uint8_t red = (pixel >> 16) & 0xFF;
    const uint8_t alpha = (pixel >> 24) & 0xFF;
    rect->SetAttribute(L"id", L"background");
    rect->SetAttribute(L"x", L"0");
    rect->SetAttribute(L"y", L"0");
    rect->SetAttributeFormat(L"width", L"%d", m_width);
    rect->SetAttributeFormat(L"height", L"%d", m_height);
    rect->SetAttributeFormat(L"fill", L"rgb(%d,%d,%d)", red, green, blue);
    SetSvgOpacity(rect, L"fill-opacity", alpha);
    AppendToContainer(rect);
    m_backgroundColour = LColor{static_cast<uint32_t>(red | green << 8 | blue << 16), alpha};
    return *status = kDrawDone;
}

int SvgExportTarget::DrawEraseMask(int* status, LTaskContext* task, EraseStroke* list)
{
    if (!m_root.firstChild)
        return *status = kDrawNotDrawn;
    const LXmlNode* last = m_root.firstChild;
    while (last->next)
        last = last->next;
    if (last->name && !std::wcscmp(last->name, L"line"))
        return *status = kDrawDone;

    LXmlNode* mask = NewElement(L"mask");
    if (!mask)
        return *status = kDrawNotDrawn;
    const uint32_t k = m_idCounter;
    mask->SetAttributeFormat(L"id", L"Mask%u", k);
    wchar_t reference[260];
    FormatToBuffer(reference, L"url(#Mask%lu)", k);
    SetNodeAttribute(L"mask", reference, L"g", L"qib:erasable", 1);
    SetNodeAttribute(L"qib:parentmaskid", reference, L"g", L"qib:parentmaskid", 1);

    bool backgroundWritten = false;
    for (EraseStroke* stroke = list; stroke; stroke = stroke->next) {
        const LMatrix4& m = stroke->transform;
        if (!stroke->clear && !backgroundWritten) {
            LXmlNode* white = NewElement(L"rect");
            if (white) {
                white->SetAttribute(L"x", L"0");
                white->SetAttribute(L"y", L"0");
                white->SetAttributeFormat(L"width", L"%d", m_width);
                white->SetAttributeFormat(L"height", L"%d", m_height);
                white->SetAttribute(L"fill", L"rgb(255,255,255)");
                white->SetAttribute(L"fill-opacity", L"1");
                white->SetAttribute(L"qib:accessory", L"maskbackground");
                mask->AppendChild(white);
            }
            backgroundWritten = true;
        }
        LXmlNode* path = NewElement(L"path");
        if (!path) {
            delete mask;
            return *status = kDrawNotDrawn;
        }
        if (!stroke->area && !stroke->clear) {
            const PathPoint* anchor = stroke->centreLine.First();
            if (!anchor) {
                delete path;
                delete mask;
                return *status = kDrawNotDrawn;
            }
            if (!anchor->next) {
                path->SetName(L"ellipse");
                path->SetAttributeFormat(L"cx", L"%d", SvgRound(anchor->position.x));
                path->SetAttributeFormat(L"cy", L"%d", SvgRound(anchor->position.y));
                path->SetAttributeFormat(L"rx", L"%d", SvgRound(stroke->width / 2));
                path->SetAttributeFormat(L"ry", L"%d", SvgRound(stroke->width / 2));
                path->SetAttribute(L"stroke-width", L"0.000");
                path->SetAttribute(L"fill", L"rgb(0,0,0)");
                path->SetAttribute(L"fill-opacity", L"100");
            } else {
                path->SetAttributeFormat(L"stroke-width", L"%.3f", stroke->width);
                path->SetAttribute(L"stroke", L"rgb(0,0,0)");
                path->SetAttribute(L"stroke-linecap", L"round");
                path->SetAttribute(L"fill-opacity", L"0");
                LString d;
                d.Format(L"M%d,%d", SvgRound(anchor->position.x), SvgRound(anchor->position.y));
                for (const PathPoint *p = anchor->Next(), *prev = anchor; p; prev = p, p = p->Next())
                    d.Format(L" C%d,%d %d,%d %d,%d", SvgRound(prev->outgoing.x), SvgRound(prev->outgoing.y),
                             SvgRound(p->incoming.x), SvgRound(p->incoming.y), SvgRound(p->position.x),
                             SvgRound(p->position.y));
                path->SetAttribute(L"d", d.Text());
            }
            path->SetAttributeFormat(L"transform", L"matrix(%.3f,%.3f,%.3f,%.3f,%.3f,%.3f)", m.m[0], m.m[1], m.m[4],
                                     m.m[5], m.m[12], m.m[13]);
        } else {
            path->SetAttribute(L"fill", stroke->clear ? L"rgb(255,255,255)" : L"rgb(0,0,0)");
            path->SetAttribute(L"fill-opacity", L"1");
            path->SetAttribute(L"fill-rule", stroke->outline.IsWinding() ? L"nonzero" : L"evenodd");
            LGdipPath outline(stroke->outline);
            outline.Transform(m);
            LString d;
            AppendRoundedPathData(d, outline);
            path->SetAttribute(L"d", d.Text());
            path->SetAttributeFormat(L"transform", L"rotate(-%.2f,%.2f,%.2f)", m_rotation[0], m_rotation[1],
                                     m_rotation[2]);
        }
        BezierPath segments;
        stroke->centreLine.GetSegments(segments);
        if (segments.head) {
            LString value;
            AppendSvgSegmentList(value, segments.First());
            path->SetAttribute(L"qib:path", value.Text());
        }
        mask->AppendChild(path);
        if (task && task->IsStopRequested()) {
            delete mask;
            return *status = kDrawCancelled;
        }
    }
    AppendToContainer(mask);
    ++m_idCounter;
    return *status = kDrawDone;
}

void SvgExportTarget::BeginTextBox(LRectF box, LRectF clip, int alignX, int alignY)
{
    m_textBoxGroup = nullptr;
    LXmlNode* group = NewElement(L"g");
    LXmlNode* mask = NewElement(L"mask");
    LXmlNode* rect = NewElement(L"rect");
    if (!group || !mask || !rect) {
        delete group;
        delete mask;
        delete rect;
        return;
    }
    group->SetAttributeFormat(L"x", L"%.1f", box.left);
    group->SetAttributeFormat(L"y", L"%.1f", box.top);
    group->SetAttributeFormat(L"width", L"%.1f", box.right - box.left);
    group->SetAttributeFormat(L"height", L"%.1f", box.bottom - box.top);
    group->SetAttributeFormat(L"qib:text-alignX", L"%d", alignX);
    group->SetAttributeFormat(L"qib:text-alignY", L"%d", alignY);
    group->SetAttribute(L"qib:parentmaskid", L"");
    group->SetAttributeFormat(L"qib:bounds", L"%.3f,%.3f,%.3f,%.3f", clip.left, clip.top, clip.right, clip.bottom);
    AppendToContainer(group);
    m_textBoxGroup = group;

    const uint32_t k = m_idCounter;
    mask->SetAttributeFormat(L"id", L"Mask%u", k);
    rect->SetAttributeFormat(L"x", L"%.1f", clip.left);
    rect->SetAttributeFormat(L"y", L"%.1f", clip.top);
    rect->SetAttributeFormat(L"width", L"%.1f", clip.right - clip.left);
    rect->SetAttributeFormat(L"height", L"%.1f", clip.bottom - clip.top);
    rect->SetAttribute(L"fill", L"rgb(255,255,255)");
    rect->SetAttribute(L"fill-opacity", L"1");
    rect->SetAttribute(L"qib:accessory", L"textMask");
    mask->AppendChild(rect);
    AppendToContainer(mask);
    group->SetAttributeFormat(L"mask", L"url(#Mask%lu)", k);
    ++m_idCounter;
}

void SvgExportTarget::EndTextBox()
{
    m_textBoxGroup = nullptr;
}

void SvgExportTarget::BeginErasableGroup()
{
    LXmlNode* group = NewElement(L"g");
    if (!group)
        return;
    group->SetAttribute(L"qib:erasable", L"");
    AppendToContainer(group);
    m_erasableGroup = group;
}

void SvgExportTarget::EndErasableGroup()
{
    m_erasableGroup = nullptr;
}

void SvgExportTarget::FlushTracedPaths()
{
    if (m_pendingTraced.IsEmpty())
        return;
    LByteString markup;
    markup.Append("<g style='stroke-width:1'>");
    markup.Append(m_pendingTraced);
    markup.Append("</g>");
    m_pendingTraced.Free();
    LString text;
    if (!text.AssignUtf8Bytes(markup))
        return;
    LXmlNode document;
    wchar_t error[260];
    document.Parse(text.Text(), error);
    if (error[0] || !document.firstChild || !document.firstChild->name)
        return;
    LXmlNode* copy = new (std::nothrow) LXmlNode;
    if (!copy)
        return;
    copy->CopyFrom(*document.firstChild);
    AppendToContainer(copy);
}
