// RichTextEditor::DrawRuns: a document's segments drawn through GDI+.
#include "text/richtext/RichTextEditor.h"

#include "graphics/GdipFlat.h"
#include "graphics/LGraphics.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LSolidBrush.h"
#include "graphics/LTextFormat.h"
#include "text/richtext/GlyphCache.h"
#include "text/richtext/RichTextDocument.h"
#include "text/richtext/Surrogates.h"
#include "text/richtext/TextMeasureContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The largest em size, in pixels, whose glyphs are kept in the glyph cache.
constexpr float kMaxCachedEmSize = 256.0f;

// Selects the font into the graphics; an unknown face draws as Arial.
void SelectFont(LGraphics& graphics, const LFontDesc& font)
{
    graphics.graphicsStatus = 0;
    graphics.SetFont(font);
    if (graphics.graphicsStatus == 0)
        return;
    LFontDesc fallback;
    fallback.Set(L"Arial", font.size, font.unit, font.style);
    graphics.SetFont(fallback);
}

bool SameFormat(const CharFormat& a, const CharFormat& b)
{
    return std::memcmp(&a, &b, sizeof(CharFormat)) == 0;
}

// The typographic point format (no wrapping or clipping, trailing spaces measured), made once a call.
class PointFormat {
public:
    PointFormat() : m_format(CreatePointStringFormat()) {}
    ~PointFormat()
    {
        if (m_format)
            GdipDeleteStringFormat(m_format);
    }
    PointFormat(const PointFormat&) = delete;
    PointFormat& operator=(const PointFormat&) = delete;
    GpStringFormat* Get() const { return m_format; }

private:
    GpStringFormat* m_format;
};

void DrawUnits(LGraphics& graphics, const PointFormat& format, LSolidBrush& brush, const wchar_t* text, uint32_t units,
               float x, float y)
{
    if (!graphics.graphics || !graphics.TextFont() || !brush.GdipBrush() || units == 0)
        return;
    const RectF at(x, y, 0.0f, 0.0f);
    GdipDrawString(graphics.graphics, text, static_cast<INT>(units), graphics.font, &at, format.Get(),
                   brush.GdipBrush());
}

// The graphics' clip when it is none (clipped false) or one rectangle, in world units; false for any
// other clip.
bool ReadClipRectangle(GpGraphics* graphics, GpRectF& box, bool& clipped)
{
    GpRegion* clip = nullptr;
    if (GdipCreateRegion(&clip) != Ok)
        return false;
    bool known = false;
    BOOL infinite = FALSE;
    if (GdipGetClip(graphics, clip) == Ok && GdipIsInfiniteRegion(clip, graphics, &infinite) == Ok) {
        if (infinite) {
            clipped = false;
            known = true;
        } else {
            GpMatrix* identity = nullptr;
            UINT count = 0;
            if (GdipCreateMatrix(&identity) == Ok) {
                INT scans = 0;
                if (GdipGetRegionScansCount(clip, &count, identity) == Ok && count == 1 &&
                    GdipGetRegionScans(clip, &box, &scans, identity) == Ok && scans == 1) {
                    clipped = true;
                    known = true;
                }
                GdipDeleteMatrix(identity);
            }
        }
    }
    GdipDeleteRegion(clip);
    return known;
}

// The pixels of a graphics that draws straight onto a 32-bit image with no more than a translation and
// no clip or one rectangle of clip (the text box): its glyphs can come from the glyph cache, drawn into
// the clip's pixels only. Locked until destroyed.
class DirectPixels {
public:
    DirectPixels(LGraphics& graphics, const RichTextDocument& doc)
    {
        auto* image = dynamic_cast<LImageGraphics*>(&graphics);
        if (!image || !image->bitmap || !image->graphics || doc.adjustments)
            return;
        PixelFormat format = 0;
        if (GdipGetImagePixelFormat(image->bitmap, &format) != Ok || format != PixelFormat32bppARGB)
            return;
        GpRectF clipBox(0.0f, 0.0f, 0.0f, 0.0f);
        bool clipped = false;
        if (!ReadClipRectangle(image->graphics, clipBox, clipped))
            return;
        GpMatrix* matrix = nullptr;
        if (GdipCreateMatrix(&matrix) != Ok)
            return;
        REAL m[6] = {0, 0, 0, 0, 0, 0};
        const bool plain = GdipGetWorldTransform(image->graphics, matrix) == Ok &&
                           GdipGetMatrixElements(matrix, m) == Ok && m[0] == 1.0f && m[1] == 0.0f && m[2] == 0.0f &&
                           m[3] == 1.0f;
        GdipDeleteMatrix(matrix);
        GpUnit unit = UnitWorld;
        REAL pageScale = 0.0f;
        if (!plain || GdipGetPageUnit(image->graphics, &unit) != Ok || (unit != UnitPixel && unit != UnitDisplay) ||
            GdipGetPageScale(image->graphics, &pageScale) != Ok || pageScale != 1.0f)
            return;
        // Underlines, surrogate pairs and glyphs too large to keep go through GDI+.
        for (uint32_t i = 0; i < doc.segments.count; ++i) {
            const TextSegment& segment = doc.segments[i];
            if (segment.end > segment.start &&
                (segment.format.underline ||
                 static_cast<float>(segment.format.size) * 0.5f * doc.scale > kMaxCachedEmSize))
                return;
        }
        const wchar_t* chars = doc.text.GetText();
        for (uint32_t i = 0; i < doc.text.Length(); ++i)
            if (IsHighSurrogate(chars[i]) || IsLowSurrogate(chars[i]))
                return;
        UINT width = 0;
        UINT height = 0;
        if (GdipGetImageWidth(image->bitmap, &width) != Ok || GdipGetImageHeight(image->bitmap, &height) != Ok)
            return;
        // Only the pixels of the clip (in the image) are locked and drawn into.
        INT left = 0;
        INT top = 0;
        INT right = static_cast<INT>(width);
        INT bottom = static_cast<INT>(height);
        if (clipped) {
            left = std::max(left, static_cast<INT>(std::lround(clipBox.X + m[4])));
            top = std::max(top, static_cast<INT>(std::lround(clipBox.Y + m[5])));
            right = std::min(right, static_cast<INT>(std::lround(clipBox.X + clipBox.Width + m[4])));
            bottom = std::min(bottom, static_cast<INT>(std::lround(clipBox.Y + clipBox.Height + m[5])));
        }
        if (right <= left || bottom <= top) {
            empty = true;
            return;
        }
        const GpRect area(left, top, right - left, bottom - top);
        if (GdipBitmapLockBits(image->bitmap, &area, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB,
                               &m_data) != Ok)
            return;
        m_bitmap = image->bitmap;
        target = GlyphTarget{static_cast<uint8_t*>(m_data.Scan0), m_data.Stride, right - left, bottom - top};
        dx = m[4] - static_cast<float>(left);
        dy = m[5] - static_cast<float>(top);
    }
    ~DirectPixels()
    {
        if (m_bitmap)
            GdipBitmapUnlockBits(m_bitmap, &m_data);
    }
    DirectPixels(const DirectPixels&) = delete;
    DirectPixels& operator=(const DirectPixels&) = delete;

    bool Ready() const { return m_bitmap != nullptr; }
    // The clip leaves no pixel of the image: nothing to draw.
    bool Empty() const { return empty; }

    GlyphTarget target{nullptr, 0, 0, 0};
    bool empty = false;
    float dx = 0.0f;
    float dy = 0.0f;

private:
    GpBitmap* m_bitmap = nullptr;
    BitmapData m_data{};
};

// The measured advances of the characters of a run, as the layout measured them.
void MeasureAdvances(RichTextDocument& doc, const LFontDesc& font, const wchar_t* text, uint32_t count,
                     LArray<float>& advances)
{
    if (!advances.SetCount(count))
        return;
    TextMeasureContext& measure = *doc.measure;
    TextMeasureLock lock(measure);
    measure.SetFont(font);
    for (uint32_t i = 0; i < count; ++i) {
        float h = 0.0f;
        measure.MeasureChar(text + i, 1, &advances[i], &h);
    }
}

} // namespace

void RichTextEditor::DrawRuns(LGraphics& graphics, RichTextDocument& doc, LSolidBrush& brush, const LRectF& rect)
{
    doc.Layout(rect.right - rect.left, rect.bottom - rect.top);
    const wchar_t* chars = doc.text.GetText();
    const PointFormat format;
    LFontDesc selected;
    bool anySelected = false;
    LColor colour{0, 255};
    bool anyColour = false;
    const uint32_t count = doc.segments.count;
    DirectPixels direct(graphics, doc);
    if (direct.Empty())
        return;
    LArray<float> advances;
    for (uint32_t i = 0; i < count; ++i) {
        const TextSegment segment = doc.segments[i];
        if (segment.start >= segment.end || segment.line >= doc.lines.count)
            continue;
        const TextLine& line = doc.lines[segment.line];
        LFontDesc font;
        doc.MakeSegmentFont(segment.format, font);
        if (font.size <= 0.0f)
            continue;
        if (direct.Ready()) {
            // Straight into the pixels from the glyph cache, each character at its measured place.
            uint32_t last = i;
            while (last + 1 < count) {
                const TextSegment& next = doc.segments[last + 1];
                if (next.line != segment.line || next.start != doc.segments[last].end || next.end <= next.start ||
                    !SameFormat(next.format, segment.format))
                    break;
                ++last;
            }
            const uint32_t units = doc.segments[last].end - segment.start;
            MeasureAdvances(doc, font, chars + segment.start, units, advances);
            const LColor runColour = doc.ColourOf(segment.format);
            const float top = rect.top + segment.y + line.leading + doc.verticalOffset + (line.ascent - segment.ascent);
            if (advances.count == units)
                GlyphCache::Shared().DrawRun(direct.target, font, chars + segment.start, units, advances.items,
                                             rect.left + segment.x + line.xOffset + direct.dx,
                                             top + segment.ascent + direct.dy, runColour.colour, runColour.alpha);
            i = last;
            continue;
        }
        if (!anySelected || !SameFontDesc(font, selected)) {
            SelectFont(graphics, font);
            selected.CopyFrom(font);
            anySelected = true;
        }
        const LColor segmentColour = doc.ColourOf(segment.format);
        if (!anyColour || segmentColour != colour) {
            brush.FromColor(segmentColour);
            colour = segmentColour;
            anyColour = true;
        }
        const float y = rect.top + segment.y + line.leading + doc.verticalOffset + (line.ascent - segment.ascent);
        float x = rect.left + segment.x + line.xOffset;

        if (!doc.adjustments) {
            // Without spacing adjustments the words of one format on one line follow each other as the text
            // does: they are drawn in one call.
            uint32_t last = i;
            while (last + 1 < count) {
                const TextSegment& next = doc.segments[last + 1];
                if (next.line != segment.line || next.start != doc.segments[last].end || next.end <= next.start ||
                    !SameFormat(next.format, segment.format))
                    break;
                ++last;
            }
            DrawUnits(graphics, format, brush, chars + segment.start, doc.segments[last].end - segment.start, x, y);
            i = last;
            continue;
        }

        uint32_t from = segment.start;
        bool first = true;
        while (from < segment.end) {
            uint32_t to = segment.end;
            float adjustment = 0.0f;
            doc.NextAdjustmentBoundary(from, segment.end, to, adjustment);
            if (to <= from)
                to = from + 1;
            if (adjustment != 0.0f && to > from + 1)
                to = from + CharUnitsAt(chars, from, segment.end);
            // The first piece of every segment stands where the segment starts.
            if (first)
                adjustment = 0.0f;
            x += adjustment;
            DrawUnits(graphics, format, brush, chars + from, to - from, x, y);
            if (to < segment.end) {
                float w = 0.0f;
                float h = 0.0f;
                graphics.MeasureStringPrefix(LRectF{0.0f, 0.0f, 0.0f, 0.0f}, LTextFormat::Zeroed(), &w, &h,
                                             chars + from, static_cast<int>(to - from));
                x += w;
            }
            from = to;
            first = false;
        }
    }
}
