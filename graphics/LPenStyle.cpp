#include "graphics/LPenStyle.h"

#include "graphics/GdipFlat.h"

#include "foundation/memory/LMemory.h"

#include <cstring>

namespace {

float* CopyLengths(const float* lengths, uint32_t count)
{
    if (!lengths || count == 0)
        return nullptr;
    auto* block = static_cast<float*>(LMalloc(static_cast<size_t>(count) * sizeof(float)));
    if (block)
        std::memcpy(block, lengths, static_cast<size_t>(count) * sizeof(float));
    return block;
}

} // namespace

LPenStyle::LPenStyle(const LPenStyle& other)
        : startCap(other.startCap), endCap(other.endCap), dashCap(other.dashCap), lineJoin(other.lineJoin),
          dashStyle(other.dashStyle), miterLimit(other.miterLimit), dashOffset(other.dashOffset)
{
    dashArray = CopyLengths(other.dashArray, other.dashCount);
    dashCount = dashArray ? other.dashCount : 0;
}

LPenStyle& LPenStyle::operator=(const LPenStyle& other)
{
    if (&other == this)
        return *this;
    float* copy = CopyLengths(other.dashArray, other.dashCount);
    FreeDashArray();
    startCap = other.startCap;
    endCap = other.endCap;
    dashCap = other.dashCap;
    lineJoin = other.lineJoin;
    dashStyle = other.dashStyle;
    miterLimit = other.miterLimit;
    dashOffset = other.dashOffset;
    dashArray = copy;
    dashCount = copy ? other.dashCount : 0;
    return *this;
}

LPenStyle::~LPenStyle()
{
    FreeDashArray();
}

void LPenStyle::FreeDashArray()
{
    LFree(dashArray);
    dashArray = nullptr;
    dashCount = 0;
}

void LPenStyle::InitWith(int start, int end, int join, float limit, int dash)
{
    FreeDashArray();
    startCap = start;
    endCap = end;
    lineJoin = join;
    miterLimit = limit;
    dashStyle = dash;
    dashOffset = 0.0f;
}

bool LPenStyle::SetDashArray(const float* lengths, uint32_t count)
{
    if (count == 0 || !lengths) {
        FreeDashArray();
        return true;
    }
    float* copy = CopyLengths(lengths, count);
    if (!copy)
        return false;
    FreeDashArray();
    dashArray = copy;
    dashCount = count;
    dashStyle = DashCustom;
    return true;
}

int LPenStyle::ApplyToPen(Gdiplus::GpPen* pen) const
{
    using namespace Gdiplus;
    int last = 0;
    auto note = [&last](GpStatus status) {
        if (status != Ok)
            last = status;
    };
    // Cap codes 0 to 3 are GDI+'s own LineCap values.
    auto lineCap = [](int code) { return code >= 1 && code <= 3 ? static_cast<LineCap>(code) : LineCapFlat; };
    note(GdipSetPenStartCap(pen, lineCap(startCap)));
    note(GdipSetPenEndCap(pen, lineCap(endCap)));
    const Gdiplus::DashCap cap = dashCap == DashCapRound      ? Gdiplus::DashCapRound
                                 : dashCap == DashCapTriangle ? Gdiplus::DashCapTriangle
                                                              : Gdiplus::DashCapFlat;
    note(GdipSetPenDashCap197819(pen, cap));
    const LineJoin join = lineJoin == JoinBevel          ? LineJoinBevel
                          : lineJoin == JoinRound        ? LineJoinRound
                          : lineJoin == JoinMiterClipped ? LineJoinMiterClipped
                                                         : LineJoinMiter;
    note(GdipSetPenLineJoin(pen, join));
    // A custom style without lengths draws solid: GDI+ under Wine reads a custom pen's missing lengths and faults.
    const bool customWithoutLengths = dashStyle == DashCustom && !(dashArray && dashCount != 0);
    const DashStyle dash = dashStyle >= 1 && dashStyle <= 5 && !customWithoutLengths ? static_cast<DashStyle>(dashStyle)
                                                                                     : DashStyleSolid;
    note(GdipSetPenDashStyle(pen, dash));
    note(GdipSetPenMiterLimit(pen, miterLimit));
    note(GdipSetPenDashOffset(pen, dashOffset));
    if (dashStyle == DashCustom && dashArray && dashCount != 0)
        note(GdipSetPenDashArray(pen, dashArray, static_cast<INT>(dashCount)));
    return last;
}
