// The SVG export target's shared writers of shapes: stroke and fill paints, gradients, image
// patterns, the fill mask of translucent outlines, drop-shadow and bevel filters and the effect
// attributes.
#include "targets/svg/SvgExportTarget.h"

#include "foundation/text/LFormat.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/LImage.h"
#include "targets/svg/SvgWriting.h"

#include <cmath>
#include <new>

namespace {

int32_t Percent(float fraction)
{
    const double v = static_cast<double>(fraction) * 100.0;
    if (!(v == v) || v > 2147483647.0 || v < -2147483648.0)
        return 0;
    return static_cast<int32_t>(v);
}

LXmlNode* NewFilterBox(const wchar_t* idFormat, uint32_t number)
{
    auto* filter = new (std::nothrow) LXmlNode;
    if (!filter)
        return nullptr;
    filter->SetName(L"filter");
    filter->SetAttributeFormat(L"id", idFormat, number);
    filter->SetAttribute(L"x", L"-100%");
    filter->SetAttribute(L"y", L"-100%");
    filter->SetAttribute(L"width", L"300%");
    filter->SetAttribute(L"height", L"300%");
    return filter;
}

LXmlNode* AddChildElement(LXmlNode* parent, const wchar_t* name)
{
    auto* child = new (std::nothrow) LXmlNode;
    if (!child)
        return nullptr;
    child->SetName(name);
    parent->AppendChild(child);
    return child;
}

} // namespace

LXmlNode* SvgExportTarget::SetStrokePaint(LXmlNode* node, const PaintValue& stroke)
{
    if (stroke.IsGradient()) {
        LXmlNode* gradient = NewElement(stroke.gradient->radial ? L"radialGradient" : L"linearGradient");
        if (gradient) {
            gradient->SetAttributeFormat(L"id", L"strokeGrad%d", m_idCounter);
            WriteGradient(gradient, *stroke.gradient);
            node->SetAttributeFormat(L"stroke", L"url(#strokeGrad%d)", m_idCounter);
            return gradient;
        }
    }
    SetSvgRgb(node, L"stroke", stroke.colour);
    SetSvgOpacity(node, L"stroke-opacity", stroke.alpha);
    return nullptr;
}

LXmlNode* SvgExportTarget::SetFillPaint(LXmlNode* node, const PaintValue& fill, float x, float y, bool& ok)
{
    ok = true;
    if (fill.pattern) {
        LXmlNode* pattern = MakeImagePattern(*fill.pattern, x, y);
        if (!pattern) {
            ok = false;
            return nullptr;
        }
        pattern->SetAttributeFormat(L"id", L"Pattern%u", m_idCounter);
        node->SetAttributeFormat(L"fill", L"url(#Pattern%u)", m_idCounter);
        m_lastPaintNumber = m_idCounter;
        return pattern;
    }
    if (fill.IsGradient()) {
        LXmlNode* gradient = NewElement(fill.gradient->radial ? L"radialGradient" : L"linearGradient");
        if (gradient) {
            gradient->SetAttributeFormat(L"id", L"grad%u", m_idCounter);
            WriteGradient(gradient, *fill.gradient);
            node->SetAttributeFormat(L"fill", L"url(#grad%u)", m_idCounter);
            m_lastPaintNumber = m_idCounter;
            return gradient;
        }
    }
    SetSvgRgb(node, L"fill", fill.colour);
    SetSvgOpacity(node, L"fill-opacity", fill.alpha);
    return nullptr;
}

void SvgExportTarget::WriteGradient(LXmlNode* element, const GradientStyle& gradient)
{
    uint32_t n = gradient.stopCount;
    if (n > gradient.stopColours.count)
        n = gradient.stopColours.count;
    if (n > gradient.stopPositions.count)
        n = gradient.stopPositions.count;
    const bool radial = gradient.radial != 0;
    if (radial) {
        element->SetAttributeFormat(L"cx", L"%d%%", Percent(gradient.start.x));
        element->SetAttributeFormat(L"cy", L"%d%%", Percent(gradient.start.y));
        element->SetAttributeFormat(L"fx", L"%d%%", Percent(gradient.start.x));
        element->SetAttributeFormat(L"fy", L"%d%%", Percent(gradient.start.y));
        element->SetAttributeFormat(L"r", L"%d%%", Percent(gradient.radialWidthFactor));
    } else {
        element->SetAttribute(L"spreadMethod", L"reflect");
        element->SetAttributeFormat(L"x1", L"%d%%", Percent(gradient.start.x));
        element->SetAttributeFormat(L"y1", L"%d%%", Percent(gradient.start.y));
        element->SetAttributeFormat(L"x2", L"%d%%", Percent(gradient.end.x));
        element->SetAttributeFormat(L"y2", L"%d%%", Percent(gradient.end.y));
    }
    for (uint32_t i = 0; i < n; ++i) {
        // Radial stops run from the rim inwards.
        const uint32_t index = radial ? n - 1 - i : i;
        LXmlNode* stop = AddChildElement(element, L"stop");
        if (!stop)
            return;
        const int32_t position = Percent(gradient.stopPositions[index]);
        stop->SetAttributeFormat(L"offset", L"%d%%", radial ? 100 - position : position);
        const LColor colour = gradient.stopColours[index];
        SetSvgRgb(stop, L"stop-color", colour.colour);
        // The gradient's overall alpha multiplies every stop, as the raster target draws it.
        SetSvgOpacity(stop, L"stop-opacity", static_cast<uint8_t>(colour.alpha * (gradient.alpha / 255.0f)));
    }
}

LXmlNode* SvgExportTarget::MakeImagePattern(LImage& image, float x, float y)
{
    if (!image.IsValid())
        return nullptr;
    LXmlNode* pattern = NewElement(L"pattern");
    if (!pattern)
        return nullptr;
    LXmlNode* picture = AddChildElement(pattern, L"image");
    if (!picture || !SetImageReference(picture, image, m_embedImages, &image)) {
        delete pattern;
        return nullptr;
    }
    pattern->SetAttribute(L"patternUnits", L"userSpaceOnUse");
    pattern->SetAttributeFormat(L"width", L"%d", image.format.width);
    pattern->SetAttributeFormat(L"height", L"%d", image.format.height);
    pattern->SetAttributeFormat(L"x", L"%.1f", x);
    pattern->SetAttributeFormat(L"y", L"%.1f", y);
    picture->SetAttribute(L"preserveAspectRatio", L"none");
    picture->SetAttributeFormat(L"width", L"%dpx", image.format.width);
    picture->SetAttributeFormat(L"height", L"%dpx", image.format.height);
    return pattern;
}

uint32_t SvgExportTarget::MakeFillPathMask(const LXmlNode& shape, float strokeWidth, const LPenStyle& pen)
{
    LXmlNode* defs = NewElement(L"defs");
    if (!defs)
        return m_idCounter;
    LXmlNode* outline = new (std::nothrow) LXmlNode;
    if (outline) {
        outline->CopyFrom(shape);
        outline->SetAttributeFormat(L"id", L"maskingElement%u", m_idCounter);
        defs->AppendChild(outline);
    }
    const uint32_t element = m_idCounter++;
    const uint32_t number = m_idCounter++;
    LXmlNode* mask = AddChildElement(defs, L"mask");
    if (mask) {
        mask->SetAttributeFormat(L"id", L"fillpathmask%u", number);
        mask->SetAttribute(L"maskUnits", L"userSpaceOnUse");
        LXmlNode* use = AddChildElement(mask, L"use");
        if (use) {
            use->SetAttributeFormat(L"xlink:href", L"#maskingElement%u", element);
            use->SetAttribute(L"fill", L"#FFFFFF");
            use->SetAttribute(L"stroke", L"#000000");
            use->SetAttributeFormat(L"stroke-width", L"%.3f", strokeWidth);
            use->SetAttribute(L"stroke-linecap", pen.startCap == LPenStyle::CapRound ? L"round" : L"butt");
            use->SetAttribute(L"stroke-linejoin", pen.lineJoin == LPenStyle::JoinBevel   ? L"bevel"
                                                  : pen.lineJoin == LPenStyle::JoinRound ? L"round"
                                                                                         : L"miter");
        }
    }
    AppendToContainer(defs);
    return number;
}

LXmlNode* SvgExportTarget::MakeShadowFilter(const ShadowStyle& shadow, const LRectF& bounds, uint32_t blur,
                                            float alphaFactor)
{
    const uint32_t k = m_idCounter;
    LXmlNode* filter = NewFilterBox(L"filter%d", k);
    LXmlNode* use = NewElement(L"use");
    if (!filter || !use) {
        delete filter;
        delete use;
        return nullptr;
    }
    LXmlNode* matrix = AddChildElement(filter, L"feColorMatrix");
    LXmlNode* gauss = AddChildElement(filter, L"feGaussianBlur");
    if (!matrix || !gauss) {
        delete filter;
        delete use;
        return nullptr;
    }
    const float c = alphaFactor > 0.0f ? alphaFactor : 1.0f;
    matrix->SetAttribute(L"type", L"matrix");
    matrix->SetAttributeFormat(L"values", L"0 0 0 0 %.3f 0 0 0 0 %.3f 0 0 0 0 %.3f 0 0 0 %.3f 0",
                               (shadow.colour & 0xFF) / 255.0, ((shadow.colour >> 8) & 0xFF) / 255.0,
                               ((shadow.colour >> 16) & 0xFF) / 255.0, shadow.alpha / 255.0 / c);
    // The silhouette in the shadow colour is what the blur softens; the use's transform places it.
    matrix->SetAttribute(L"in", L"SourceGraphic");
    matrix->SetAttribute(L"result", L"shadowColour");
    gauss->SetAttribute(L"in", L"shadowColour");
    gauss->SetAttributeFormat(L"stdDeviation", L"%u", blur);
    m_lastFilterNumber = k;
    ++m_idCounter;

    const float l = bounds.left;
    const float t = bounds.top;
    const float w = bounds.right - bounds.left;
    const float h = bounds.bottom - bounds.top;
    const float s = (shadow.size + 100) * 0.01f;
    float dx = 0;
    float dy = 0;
    if (shadow.offsetX != 0)
        dx += SvgRound(w * shadow.offsetX * 0.01f);
    if (shadow.size != 0)
        dx -= SvgRound(w * shadow.size * 0.01f * 0.5f);
    if (shadow.offsetY != 0)
        dy += SvgRound(h * shadow.offsetY * 0.01f);
    if (shadow.size != 0)
        dy -= SvgRound(h * shadow.size * 0.01f * 0.5f);
    const float tx = s != 0.0f ? (dx - (s - 1.0f) * l) / s : 0.0f;
    const float ty = s != 0.0f ? (dy - (s - 1.0f) * t) / s : 0.0f;
    use->SetAttributeFormat(L"href", L"#shadowsource-%u", m_shadowCounter++);
    use->SetAttributeFormat(L"filter", L"url(#filter%u)", k);
    use->SetAttributeFormat(L"transform", L"scale(%f), translate(%f, %f)", s, tx + 0.0f, ty + 0.0f);
    AppendToContainer(use);
    return filter;
}

int SvgExportTarget::CastShadow(int* status, LTaskContext* task, ShadowStyle* shadow, const LRectF& bounds,
                                uint32_t blur, float alphaFactor)
{
    if (!shadow)
        return *status = kDrawNotDrawn;
    LXmlNode* filter = MakeShadowFilter(*shadow, bounds, blur, alphaFactor);
    if (!filter)
        return *status = kDrawNotDrawn;
    if (task && task->IsStopRequested()) {
        delete filter;
        return *status = kDrawCancelled;
    }
    AppendToContainer(filter);
    return *status = kDrawDone;
}

LXmlNode* SvgExportTarget::MakeBevelFilter(float bevelSize)
{
    const uint32_t k = m_idCounter;
    LXmlNode* filter = NewFilterBox(L"filter%d", k);
    if (!filter)
        return nullptr;
    LXmlNode* blur = AddChildElement(filter, L"feGaussianBlur");
    LXmlNode* lighting = AddChildElement(filter, L"feSpecularLighting");
    LXmlNode* light = lighting ? AddChildElement(lighting, L"feDistantLight") : nullptr;
    LXmlNode* composite = AddChildElement(filter, L"feComposite");
    if (!blur || !lighting || !light || !composite) {
        delete filter;
        return nullptr;
    }
    blur->SetAttribute(L"in", L"SourceAlpha");
    blur->SetAttributeFormat(L"stdDeviation", L"%f", bevelSize);
    blur->SetAttribute(L"result", L"blur");
    lighting->SetAttribute(L"in", L"blur");
    lighting->SetAttribute(L"surfaceScale", L"-2");
    lighting->SetAttribute(L"lighting-color", L"white");
    lighting->SetAttribute(L"specularConstant", L"1");
    lighting->SetAttribute(L"specularExponent", L"30");
    lighting->SetAttribute(L"result", L"specular");
    lighting->SetAttribute(L"kernelUnitLength", L"1");
    light->SetAttribute(L"azimuth", L"45");
    light->SetAttribute(L"elevation", L"45");
    composite->SetAttribute(L"in", L"specular");
    composite->SetAttribute(L"in2", L"SourceGraphic");
    composite->SetAttribute(L"operator", L"in");
    composite->SetAttribute(L"result", L"specOut");
    m_lastFilterNumber = k;
    ++m_idCounter;
    return filter;
}

void SvgExportTarget::WriteEffectAttributes(const FillRecord& record, LXmlNode* node)
{
    if (record.bevel)
        node->SetAttributeFormat(L"qib:bevelemboss", L"%f", *record.bevel);
    if (record.shadow) {
        const ShadowStyle& s = *record.shadow;
        node->SetAttributeFormat(L"qib:shadow-size", L"%d", s.size);
        node->SetAttributeFormat(L"qib:shadow-ofsx", L"%d", s.offsetX);
        node->SetAttributeFormat(L"qib:shadow-ofsy", L"%d", s.offsetY);
        node->SetAttributeFormat(L"qib:shadow-color", L"rgba(%d,%d,%d,%d)", s.colour & 0xFF, (s.colour >> 8) & 0xFF,
                                 (s.colour >> 16) & 0xFF, s.alpha);
    }
    if (record.innerGlow) {
        const GlowStyle& g = *record.innerGlow;
        node->SetAttributeFormat(L"qib:innerglow", L"%.3f,rgb(%d,%d,%d)", g.size, g.colour & 0xFF,
                                 (g.colour >> 8) & 0xFF, (g.colour >> 16) & 0xFF);
    }
    if (record.outerGlow) {
        const GlowStyle& g = *record.outerGlow;
        node->SetAttributeFormat(L"qib:outerglow", L"%.3f,rgb(%d,%d,%d)", g.size, g.colour & 0xFF,
                                 (g.colour >> 8) & 0xFF, (g.colour >> 16) & 0xFF);
    }
}
