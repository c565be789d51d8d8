// Lines of the SVG export target with their dashes and cap shapes, and single-line text.
#include "targets/svg/SvgExportTarget.h"

#include "document/paths/LineDashPattern.h"
#include "foundation/text/LFormat.h"
#include "foundation/threads/LTaskContext.h"
#include "targets/svg/SvgWriting.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The gradient running the other way: stops in reverse order at mirrored positions.
GradientStyle ReversedGradient(const GradientStyle& source)
{
    GradientStyle reversed(source);
    uint32_t n = source.stopCount;
    if (n > source.stopColours.count)
        n = source.stopColours.count;
    if (n > source.stopPositions.count)
        n = source.stopPositions.count;
    for (uint32_t i = 0; i < n; ++i) {
        reversed.stopColours[i] = source.stopColours[n - 1 - i];
        reversed.stopPositions[i] = 1.0f - source.stopPositions[n - 1 - i];
    }
    return reversed;
}

} // namespace

void SvgExportTarget::DrawLineCap(int kind, float w, LColor colour, LPointF p, LPointF q)
{
    LXmlNode* cap = nullptr;
    const float angle = static_cast<float>(std::atan2(p.y - q.y, p.x - q.x) * 180.0 / kPi);
    auto turn = [&](LXmlNode* node) {
        node->SetAttributeFormat(L"transform", L"translate(%.3f,%.3f) rotate(%.1f) translate(-%.3f,-%.3f)", p.x, p.y,
                                 angle + (kind == 7 ? 45.0f : 0.0f), p.x, p.y);
    };
    switch (kind) {
    case 2:
    case 5:
        cap = NewElement(L"circle");
        if (cap) {
            cap->SetAttributeFormat(L"cx", L"%d", SvgRound(p.x));
            cap->SetAttributeFormat(L"cy", L"%d", SvgRound(p.y));
            cap->SetAttributeFormat(L"r", L"%.3f", kind == 2 ? w / 2 : w);
        }
        break;
    case 3:
    case 4: {
        const float h = kind == 3 ? w / 2 : w;
        cap = NewElement(L"polygon");
        if (cap) {
            cap->SetAttributeFormat(L"points", L"%.3f,%.3f %.3f,%.3f %.3f,%.3f", p.x, p.y - h, p.x + h, p.y, p.x,
                                    p.y + h);
            turn(cap);
        }
        break;
    }
    case 6:
    case 7:
        cap = NewElement(L"rect");
        if (cap) {
            cap->SetAttributeFormat(L"x", L"%.3f", p.x - w);
            cap->SetAttributeFormat(L"y", L"%.3f", p.y - w);
            cap->SetAttributeFormat(L"width", L"%.3f", 2 * w);
            cap->SetAttributeFormat(L"height", L"%.3f", 2 * w);
            turn(cap);
        }
        break;
    default:
        return;
    }
    if (!cap)
        return;
    SetSvgRgb(cap, L"fill", colour.colour);
    cap->SetAttribute(L"qib:accessory", L"linecap");
    AppendToContainer(cap);
}

int SvgExportTarget::DrawLine(int* status, LTaskContext*, float width, PaintValue* paint, int startCap, int endCap,
                              int dashStyle, float x1, float y1, float x2, float y2)
{
    if (!paint)
        return *status = kDrawNotDrawn;
    float pattern[kLineDashPatternLength];
    const bool patterned = dashStyle >= 6 && dashStyle <= 10;
    if (patterned && !GetLineDashPattern(dashStyle, pattern))
        return *status = kDrawNotDrawn;
    LXmlNode* line = NewElement(L"line");
    if (!line)
        return *status = kDrawNotDrawn;
    line->SetAttributeFormat(L"x1", L"%.2f", x1);
    line->SetAttributeFormat(L"y1", L"%.2f", y1);
    line->SetAttributeFormat(L"x2", L"%.2f", x2);
    line->SetAttributeFormat(L"y2", L"%.2f", y2);

    LXmlNode* gradient = nullptr;
    LColor startColour = paint->GetColour();
    LColor endColour = startColour;
    if (paint->IsGradient()) {
        const GradientStyle used = x2 < x1 ? ReversedGradient(*paint->gradient) : GradientStyle(*paint->gradient);
        gradient = NewElement(used.radial ? L"radialGradient" : L"linearGradient");
        if (gradient) {
            gradient->SetAttributeFormat(L"id", L"strokeGrad%d", m_idCounter);
            WriteGradient(gradient, used);
            line->SetAttributeFormat(L"stroke", L"url(#strokeGrad%d)", m_idCounter);
        }
        const uint32_t n = paint->gradient->stopCount < paint->gradient->stopColours.count
                                   ? paint->gradient->stopCount
                                   : paint->gradient->stopColours.count;
        if (n > 0) {
            startColour = paint->gradient->stopColours[0];
            endColour = paint->gradient->stopColours[n - 1];
        }
    }
    if (!gradient) {
        SetSvgRgb(line, L"stroke", paint->colour);
        SetSvgOpacity(line, L"stroke-opacity", paint->alpha);
    }
    line->SetAttributeFormat(L"stroke-width", L"%d", SvgRound(width));
    SetSvgOpacity(line, L"fill-opacity", paint->alpha);

    if (patterned) {
        line->SetAttributeFormat(L"stroke-dasharray", L"%.3f,%.3f,%.3f,%.3f", pattern[0] * width, pattern[1] * width,
                                 pattern[2] * width, pattern[3] * width);
    } else {
        SetSvgDashArray(line, dashStyle, width);
    }
    line->SetAttributeFormat(L"qib:dashstyle", L"%d", dashStyle);
    line->SetAttributeFormat(L"qib:startcap", L"%d", startCap);
    line->SetAttributeFormat(L"qib:endcap", L"%d", endCap);

    const bool penCaps = startCap == endCap && dashStyle == 0;
    if (penCaps) {
        if (startCap == 0)
            line->SetAttribute(L"stroke-linecap", L"butt");
        else if (startCap == 2)
            line->SetAttribute(L"stroke-linecap", L"round");
    } else {
        DrawLineCap(startCap, width, startColour, LPointF{x1, y1}, LPointF{x2, y2});
        DrawLineCap(endCap, width, endColour, LPointF{x2, y2}, LPointF{x1, y1});
    }
    AppendToContainer(line);
    AppendDefinition(gradient);
    return *status = kDrawDone;
}
