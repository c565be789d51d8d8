// LayoutGlyphsOnPath: glyph outlines of the runs, walked along the baseline's cubic segments.
#include "text/path/BaselinePath.h"

#include "document/paths/PathPoint.h"
#include "foundation/text/LFontDesc.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LTextFormat.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "text/elements/TextRun.h"
#include "ui/fonts/LFontFamilyList.h"

#include <cmath>
#include <new>

namespace {

constexpr float kHalfPi = 1.57079632679f;
constexpr float kDegreesPerRadian = 57.2957795131f;
// GDI+ under Wine faults while flattening the curves of glyphs near 10,000 units; outlines are made at
// no more than this size (only damaged files and extreme scaling ask for more).
constexpr float kMaxGlyphSize = 5000.0f;

void MakeRunFont(const TextRun& run, LFontDesc& font)
{
    uint32_t style = 0;
    if (run.bold)
        style |= LFontDesc::StyleBold;
    if (run.italic)
        style |= LFontDesc::StyleItalic;
    if (run.underline)
        style |= LFontDesc::StyleUnderline;
    float size = run.fontSize;
    if (!(size > 0.0f))
        size = 0.0f;
    if (size > kMaxGlyphSize)
        size = kMaxGlyphSize;
    font.Set(run.faceName, size, LFontDesc::UnitPixels, style);
}

// Phase 1: one closed outline per character, in run order.
BaselinePath* BuildGlyphOutlines(const TextRun* runs)
{
    BaselinePath* head = nullptr;
    BaselinePath** tail = &head;
    LImage probe;
    probe.Create(kPixelFormatBGRA32, 1, 1);
    LImageGraphics measure(probe);
    const LTextFormat format = LTextFormat::Zeroed();
    for (const TextRun* run = runs; run; run = run->next) {
        const wchar_t* text = run->text.Text();
        if (!text[0])
            continue;
        LFontDesc font;
        MakeRunFont(*run, font);
        const float ascent = GetFontAscent(font);
        float spaceAdvance = -1.0f; // measured at the run's first space
        for (const wchar_t* c = text; *c; ++c) {
            const wchar_t one[2] = {*c, 0};
            LGdipPath outline;
            outline.AddString(one, font, LPointF{0, 0}, format);
            outline.CloseFigure();
            auto* glyph = new (std::nothrow) BaselinePath(outline);
            if (!glyph)
                continue;
            if (*c == L' ') {
                if (spaceAdvance < 0.0f) {
                    measure.SetFont(font);
                    spaceAdvance =
                            static_cast<float>(measure.MeasureTextWidth(L"a a") - measure.MeasureTextWidth(L"aa"));
                }
                glyph->advance = spaceAdvance;
            }
            glyph->paint = run->paint;
            glyph->colour = run->colour;
            glyph->ascent = ascent;
            glyph->outlineWidth = run->outlineWidth;
            *tail = glyph;
            tail = &glyph->next;
        }
    }
    return head;
}

// Every point (x, y) of the outline becomes (x (f + (y / h)(1 - f)), y); the kinds of the points
// stay, so the top of the glyph is narrowed by f while its bottom keeps its width.
void NarrowTop(LGdipPath& path, float f, float h)
{
    LGdipPathIterator source(&path);
    if (source.count <= 0)
        return;
    LGdipPath rebuilt;
    LPointF start{0, 0};
    bool started = false;
    auto map = [&](LPointF p) {
        const float k = h != 0.0f ? f + (p.y / h) * (1.0f - f) : 1.0f;
        return LPointF{p.x * k, p.y};
    };
    int i = 0;
    while (i < source.count) {
        const uint8_t type = source.types[i] & LGdipPathIterator::TypeMask;
        bool close = false;
        if (type == LGdipPathIterator::TypeStart) {
            rebuilt.StartFigure();
            start = map(source.points[i]);
            started = false;
            close = (source.types[i] & LGdipPathIterator::CloseBit) != 0;
            ++i;
        } else if (type == LGdipPathIterator::TypeBezier && i + 2 < source.count) {
            const LPointF a = map(source.points[i]), b = map(source.points[i + 1]), c = map(source.points[i + 2]);
            if (started)
                rebuilt.BezierTo(a, b, c);
            else
                rebuilt.AddBezier(start, a, b, c);
            started = true;
            close = (source.types[i + 2] & LGdipPathIterator::CloseBit) != 0;
            i += 3;
        } else {
            const LPointF p = map(source.points[i]);
            if (started)
                rebuilt.LineTo(p);
            else
                rebuilt.AddLine(start.x, start.y, p.x, p.y);
            started = true;
            close = (source.types[i] & LGdipPathIterator::CloseBit) != 0;
            ++i;
        }
        if (close)
            rebuilt.CloseFigure();
    }
    path.Assign(rebuilt);
}

struct Cubic {
    LPointF a, b, c, d; // P(t) = a t^3 + b t^2 + c t + d

    LPointF At(float t) const
    {
        return LPointF{((a.x * t + b.x) * t + c.x) * t + d.x, ((a.y * t + b.y) * t + c.y) * t + d.y};
    }
    float AngleAt(float t) const
    {
        return std::atan2(3 * a.y * t * t + 2 * b.y * t + c.y, 3 * a.x * t * t + 2 * b.x * t + c.x);
    }
};

Cubic PowerForm(const PathPoint& from, const PathPoint& to)
{
    const LPointF p0 = from.position, p1 = from.outgoing, p2 = to.incoming, p3 = to.position;
    Cubic cubic;
    cubic.c = {3 * (p1.x - p0.x), 3 * (p1.y - p0.y)};
    cubic.b = {3 * p2.x - 3 * p0.x - 2 * cubic.c.x, 3 * p2.y - 3 * p0.y - 2 * cubic.c.y};
    cubic.a = {p3.x - cubic.b.x - cubic.c.x - p0.x, p3.y - cubic.b.y - cubic.c.y - p0.y};
    cubic.d = p0;
    return cubic;
}

} // namespace

void LayoutGlyphsOnPath(BaselinePath*& glyphs, const TextRun* runs, const PathPoint* firstAnchor)
{
    FreeBaselinePathList(glyphs);
    glyphs = BuildGlyphOutlines(runs);
    if (!firstAnchor || !glyphs) {
        FreeBaselinePathList(glyphs);
        return;
    }

    bool first = true;
    bool placeNext = true;
    bool halfwayPassed = false;
    LPointF q{0, 0};
    float previousAngle = 0.0f, currentAngle = 0.0f, midAngle = 0.0f;
    BaselinePath* glyph = glyphs;
    BaselinePath* lastPlaced = nullptr;
    // The bounds of the current glyph, flattened once per glyph: its outline changes only when it is
    // placed, and then the walk moves on to the next one.
    const BaselinePath* measured = nullptr;
    LRectF bounds{0, 0, 0, 0};

    for (const PathPoint* from = firstAnchor; from && from->Next() && glyph; from = from->Next()) {
        const Cubic cubic = PowerForm(*from, *from->Next());
        for (float t = first ? 0.01f : 0.0f; t <= 1.0f && glyph; t += 0.01f) {
            const LPointF p = cubic.At(t);
            if (measured != glyph) {
                glyph->GetFlatBounds(bounds);
                measured = glyph;
            }
            if (placeNext || first) {
                previousAngle = currentAngle;
                const LPointF start = q;
                const float startNormal = previousAngle + kHalfPi;
                const float h = bounds.bottom - bounds.top;
                const LPointF o = h > 0 ? LPointF{h * std::cos(startNormal), h * std::sin(startNormal)} : LPointF{0, 0};
                placeNext = false;
                q = p;
                currentAngle = cubic.AngleAt(t);
                const float endNormal = currentAngle + kHalfPi;
                glyph->startNormal = startNormal;
                glyph->endNormal = endNormal;
                glyph->startPoint = start;
                glyph->endPoint = p;
                if (glyph->advance != 0.0f || first) {
                    // A space only records where it lies; the first glyph is placed again once its
                    // advance has been walked from here.
                    if (glyph->advance != 0.0f) {
                        lastPlaced = glyph;
                        glyph = glyph->next;
                    }
                    first = false;
                    continue;
                }
                glyph->Translate(-bounds.left, 0);
                const float w = bounds.right - bounds.left;
                const float m = w + h * std::cos(endNormal) - o.x;
                const float n = h * std::sin(endNormal) - o.y;
                const float length = std::sqrt(m * m + n * n);
                float f = length > 0.0f ? w / length : 1.0f;
                if (f > 1.0f)
                    f = 1.0f;
                glyph->Translate(-w / 2, 0);
                NarrowTop(*glyph, f, h);
                glyph->Translate(w / 2, -glyph->ascent);
                const float turn =
                        std::atan2(2 * std::sin(midAngle) + std::sin(previousAngle) + std::sin(currentAngle),
                                   2 * std::cos(midAngle) + std::cos(previousAngle) + std::cos(currentAngle));
                glyph->Rotate(turn * kDegreesPerRadian);
                glyph->Translate(start.x, start.y);
                lastPlaced = glyph;
                glyph = glyph->next;
                continue;
            }
            const float target =
                    glyph->advance != 0.0f ? glyph->advance : ((bounds.right - bounds.left) + bounds.right) / 2;
            const float dx = p.x - q.x, dy = p.y - q.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d >= target) {
                placeNext = true;
                halfwayPassed = false;
            } else if (d >= target / 2 && !halfwayPassed) {
                halfwayPassed = true;
                midAngle = cubic.AngleAt(t);
            }
        }
    }

    // Glyphs the baseline did not reach are dropped: the list ends with the last one placed.
    if (!lastPlaced) {
        FreeBaselinePathList(glyphs);
        return;
    }
    FreeBaselinePathList(lastPlaced->next);
}
