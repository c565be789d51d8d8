// The raster target's glow groups. The group is a child target; when it closes, its image is turned
// into the content with its glow by band passes and a blur, and composed back.
#include "targets/raster/RasterTarget.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/threads/TaskResult.h"
#include "graphics/LImageGraphics.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "targets/raster/RasterBandDispatcher.h"
#include "targets/raster/RasterEffectBlur.h"

#include <algorithm>
#include <cmath>

namespace {

int ReportGlow(int* status, int value)
{
    if (status)
        *status = value;
    return value;
}

// A pixel (bytes blue, green, red, alpha) of a COLORREF.
uint32_t PixelOf(uint32_t colour, uint8_t alpha)
{
    return static_cast<uint32_t>(alpha) << 24 | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

// Runs one band pass of the dispatcher to its end, on this thread and the pool's workers.
void RunBandPass(LImage& source, LImage& destination, const uint32_t* colour, int32_t mode)
{
    RasterBandDispatcher pass(source, destination, colour, mode);
    pass.RunHere();
}

bool StopAsked(LTaskContext* task)
{
    return task && task->IsStopRequested();
}

} // namespace

DrawTarget* RasterTarget::BeginInnerGlow(GlowStyle glow)
{
    const int width = m_drawImage.format.width, height = m_drawImage.format.height;
    const int d = static_cast<int>(RoundFloat(2.0f * glow.size));
    RasterTarget* child = nullptr;
    float offsetX = 0.0f, offsetY = 0.0f;
    if (m_glowSize != 0.0f) {
        child = OpenChild(width, height);
        offsetX = m_offsetX, offsetY = m_offsetY;
    } else if (m_offsetX != 0.0f || m_offsetY != 0.0f) {
        child = OpenChild(width + d, height + d);
        offsetX = d / 2.0f + m_offsetX, offsetY = d / 2.0f + m_offsetY;
    } else {
        // Room for content that a scale or turn moves beyond this target's edges.
        const int side = 2 * std::max(width, height);
        child = OpenChild(side, side);
        offsetX = (side - width) * 0.5f, offsetY = (side - height) * 0.5f;
    }
    if (child) {
        child->m_glowColour = glow.colour;
        child->m_glowAlpha = glow.alpha;
        child->m_glowSize = glow.size;
        child->m_offsetX = offsetX;
        child->m_offsetY = offsetY;
        child->ApplyTransform();
    }
    return child;
}

DrawTarget* RasterTarget::BeginOuterGlow(GlowStyle glow)
{
    return BeginInnerGlow(glow);
}

// Composes the finished glow child: this target's offset is, for the call, its own minus the child's,
// which puts the child's content back where this target would have drawn it: 0 for a glow child of a
// glow child (same offset), minus the room the child keeps around its content otherwise (half the glow
// size on a target with an offset of its own, as a translated element tile has).
void RasterTarget::ComposeGlowChild(LTaskContext* task)
{
    const float savedX = m_offsetX, savedY = m_offsetY;
    m_offsetX = savedX - m_child->m_offsetX, m_offsetY = savedY - m_child->m_offsetY;
    ComposeChild(false);
    m_offsetX = savedX, m_offsetY = savedY;
    if (task)
        task->SetProgress(1.0);
    ApplyTransform();
}

int RasterTarget::EndInnerGlow(int* status, LTaskContext* task)
{
    if (!m_graphics || !m_graphics->graphics || !m_child)
        return ReportGlow(status, kDrawNotDrawn);
    RasterTarget& child = *m_child;
    child.ApplyTransform();
    LImage& content = child.m_drawImage;
    // The glow colour outside the content, blurred in over its edges.
    LImage outside;
    outside.Create(kPixelFormatBGRA32, content.format.width, content.format.height);
    if (!outside.IsValid() || outside.Fill(PixelOf(child.m_glowColour, 255)) != kTaskDone) {
        ComposeGlowChild(task); // the content without its glow
        return ReportGlow(status, kDrawNotDrawn);
    }
    const uint32_t clear = PixelOf(child.m_glowColour, 0);
    RunBandPass(content, outside, &clear, 0);
    if (StopAsked(task))
        return ReportGlow(status, kDrawCancelled);
    const int blurred = BlurEffectImage(outside, child.m_glowSize, task, 0.3, 0.3);
    if (blurred != kTaskDone)
        return ReportGlow(status, blurred);
    if (StopAsked(task))
        return ReportGlow(status, kDrawCancelled);
    LImage mix;
    if (!mix.CopyFrom(outside)) {
        ComposeGlowChild(task);
        return ReportGlow(status, kDrawNotDrawn);
    }
    RunBandPass(mix, content, nullptr, 1);
    ComposeGlowChild(task);
    return ReportGlow(status, kDrawDone);
}

int RasterTarget::EndOuterGlow(int* status, LTaskContext* task)
{
    if (!m_graphics || !m_graphics->graphics || !m_child)
        return ReportGlow(status, kDrawNotDrawn);
    RasterTarget& child = *m_child;
    child.ApplyTransform();
    LImage& content = child.m_drawImage;
    // The content's silhouette in the glow colour at the glow's alpha, opaque, then blurred.
    const uint32_t c = child.m_glowColour;
    const double a = child.m_glowAlpha / 255.0;
    const uint32_t premultiplied = static_cast<uint32_t>(std::lround((c & 0xFF) * a)) |
                                   static_cast<uint32_t>(std::lround((c >> 8 & 0xFF) * a)) << 8 |
                                   static_cast<uint32_t>(std::lround((c >> 16 & 0xFF) * a)) << 16;
    LImage silhouette;
    silhouette.Create(kPixelFormatBGRA32, content.format.width, content.format.height);
    if (!silhouette.IsValid() || silhouette.Fill(PixelOf(premultiplied, 0)) != kTaskDone) {
        ComposeGlowChild(task);
        return ReportGlow(status, kDrawNotDrawn);
    }
    const uint32_t ink = PixelOf(premultiplied, m_glowAlpha);
    RunBandPass(content, silhouette, &ink, 0);
    if (StopAsked(task))
        return ReportGlow(status, kDrawCancelled);
    const int blurred = BlurEffectImage(silhouette, child.m_glowSize, task, 0.2, 0.8);
    if (blurred != kTaskDone)
        return ReportGlow(status, blurred);
    if (StopAsked(task))
        return ReportGlow(status, kDrawCancelled);
    LImage glow;
    if (!glow.CopyFrom(silhouette)) {
        ComposeGlowChild(task);
        return ReportGlow(status, kDrawNotDrawn);
    }
    RunBandPass(content, glow, nullptr, 2);
    // Copied row by row: the child's graphics keeps drawing into the content's own pixels.
    for (int32_t y = 0; y < content.format.height; ++y)
        std::copy_n(glow.GetPixels() + static_cast<size_t>(y) * glow.rowStride0,
                    static_cast<size_t>(content.format.width) * 4,
                    content.GetPixels() + static_cast<size_t>(y) * content.rowStride0);
    if (StopAsked(task))
        return ReportGlow(status, kDrawCancelled);
    ComposeGlowChild(task);
    return ReportGlow(status, kDrawDone);
}
