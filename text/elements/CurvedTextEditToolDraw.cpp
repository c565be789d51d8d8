// CurvedTextEditTool: the frame with the baseline and its anchors, the glyphs, the selection, the
// composition underline and the caret.
#include "text/elements/CurvedTextEditTool.h"

#include "document/drawing/PaintBrushes.h"
#include "document/paths/EditablePath.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "ui/window/LWindow.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kQuarterTurn = 1.57079632679f;
constexpr float kNoSharpCorner = 3.14159265358979323846f;

// The point moved by the distance along the angle (radians).
LPointF Along(LPointF p, float angle, float distance)
{
    return LPointF{p.x + distance * std::cos(angle), p.y + distance * std::sin(angle)};
}

void FillGlyphs(LGraphics& graphics, const BaselinePath* glyphs)
{
    for (const BaselinePath* glyph = glyphs; glyph; glyph = glyph->next) {
        if (!glyph->HasPoints())
            continue;
        // The run's paint as the element draws it: a pattern, a gradient over the glyph's bounds or a colour.
        if (const std::unique_ptr<LBrushHolder> fill = MakeOwnedPaintBrush(glyph->paint, glyph->GetFlatBounds(), true))
            graphics.FillPath(*glyph, *fill);
        if (glyph->outlineWidth != 0.0f) {
            LSolidBrush outline;
            outline.FromColor(glyph->colour);
            graphics.StrokePath(outline, *glyph, glyph->outlineWidth);
        }
    }
}

} // namespace

void CurvedTextEditTool::PaintFrame(LGraphics& graphics)
{
    if (!moving) {
        PaintTransformFrame(graphics, 0, kNoSharpCorner);
        if (baseline && baseline->First()) {
            LGdipPath line;
            const PathPoint* previous = nullptr;
            for (const PathPoint* node = baseline->First(); node; node = node->Next()) {
                if (previous)
                    line.AddBezier(previous->position, previous->outgoing, node->incoming, node->position);
                previous = node;
            }
            StrokeScaledPath(0x808080, graphics, line, 1.0f, nullptr);
        }
        // The widget's anchors and the handles it lets the pointer take.
        PaintPoints(graphics);
    } else {
        const LRectF b = GetBounds();
        LGdipPath outline;
        outline.AddRectangle(b.left, b.top, b.Width(), b.Height());
        DrawSelectionOutline(graphics, outline);
    }
    PaintContent(graphics);
}

void CurvedTextEditTool::PaintContent(LGraphics& graphics)
{
    graphics.PushTransform();
    if (rotating && rotation != rotationAtStart) {
        const LRectF b = GetBounds();
        const float cx = (b.left + b.right) * 0.5f;
        const float cy = (b.top + b.bottom) * 0.5f;
        graphics.TranslateTransform(cx, cy);
        graphics.RotateTransform(rotation - rotationAtStart);
        graphics.TranslateTransform(-cx, -cy);
    }
    FillGlyphs(graphics, glyphs);
    const float h = CaretHeight();
    // The selection: a wide translucent line along the selected glyphs.
    if (HasSelection()) {
        const int32_t from = std::min(caret, anchor);
        const int32_t to = std::max(caret, anchor);
        std::vector<LPointF> points;
        int32_t index = 0;
        const BaselinePath* last = nullptr;
        for (const BaselinePath* glyph = glyphs; glyph; glyph = glyph->next, ++index) {
            if (index >= from && index < to)
                points.push_back(Along(Along(glyph->startPoint, glyph->startNormal, -h * 0.5f),
                                       glyph->startNormal + kQuarterTurn, 5.0f));
            last = glyph;
        }
        if (last && to >= static_cast<int32_t>(GlyphCount()))
            points.push_back(
                    Along(Along(last->endPoint, last->endNormal, -h * 0.5f), last->endNormal + kQuarterTurn, 5.0f));
        if (points.size() >= 2) {
            LGdipPath band;
            band.AddLines(points.data(), static_cast<int>(points.size()));
            LSolidBrush highlight;
            highlight.FromColor(GetSysColor(COLOR_HIGHLIGHT), 128);
            graphics.StrokePath(highlight, band, h);
        }
    }
    // The composition: a line under the composed glyphs.
    if (composing && compositionStart >= 0) {
        std::vector<LPointF> points;
        int32_t index = 0;
        const BaselinePath* last = nullptr;
        for (const BaselinePath* glyph = glyphs; glyph; glyph = glyph->next, ++index) {
            if (index >= compositionStart && index < compositionEnd)
                points.push_back(Along(Along(glyph->startPoint, glyph->startNormal, 10.0f),
                                       glyph->startNormal + kQuarterTurn, 5.0f));
            last = glyph;
        }
        if (last && compositionEnd >= static_cast<int32_t>(GlyphCount()))
            points.push_back(
                    Along(Along(last->endPoint, last->endNormal, 10.0f), last->endNormal + kQuarterTurn, 5.0f));
        if (points.size() >= 2) {
            LGdipPath underline;
            underline.AddLines(points.data(), static_cast<int>(points.size()));
            LSolidBrush black;
            black.FromRgb(0);
            graphics.StrokePath(black, underline, caretWidth);
        }
    }
    if (m_caretShown) {
        LPointF p{0, 0};
        float a = 0.0f;
        bool found = false;
        int32_t index = 0;
        const BaselinePath* last = nullptr;
        for (const BaselinePath* glyph = glyphs; glyph; glyph = glyph->next, ++index) {
            if (index == caret) {
                p = glyph->startPoint;
                a = glyph->startNormal;
                found = true;
                break;
            }
            last = glyph;
        }
        if (!found && last) {
            p = last->endPoint;
            a = last->endNormal;
            found = true;
        }
        if (!found && baseline && baseline->First() && baseline->First()->Next()) {
            // An empty text: just after the start of the first segment, upright to it.
            const PathPoint* first = baseline->First();
            const LPointF next = first->Next()->position;
            const float tangent = std::atan2(next.y - first->position.y, next.x - first->position.x);
            a = tangent + kQuarterTurn;
            p = Along(first->position, tangent, 1.0f);
            found = true;
        }
        if (found) {
            const LPointF bottom = Along(p, a + kQuarterTurn, 5.0f);
            const LPointF top = Along(Along(p, a, -h), a + kQuarterTurn, 5.0f);
            LSolidBrush black;
            black.FromRgb(0);
            graphics.DrawLine(black, top.x, top.y, bottom.x, bottom.y, 1.0f);
        }
    }
    graphics.PopTransform();
}

void CurvedTextEditTool::RenderGlyphs(LGraphics& graphics)
{
    const LRectF b = GetBounds();
    graphics.PushTransform();
    graphics.TranslateTransform(-(b.left + b.right) * 0.5f, -(b.top + b.bottom) * 0.5f);
    FillGlyphs(graphics, glyphs);
    graphics.PopTransform();
}
