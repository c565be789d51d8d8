// SvgReader: text layout. Horizontal text is laid out in pieces of at most 259 characters, each placed
// from the x, y, dx, dy and rotate values of the element (or those its text left over) and advanced by
// its measured width; text on a path gets one run per character at the path's point and direction.
// In collect mode the glyph outlines go to the accumulator instead.
#include "codecs/svg/SvgReader.h"
#include "codecs/svg/SvgText.h"
#include "imaging/PixelFormat.h"
#include "graphics/LImageGraphics.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <new>

namespace {

constexpr uint32_t kSvgTextPieceLength = 259;

enum : int { kTextListX = 0, kTextListY = 1, kTextListDx = 2, kTextListDy = 3, kTextListRotate = 4 };

// Reads the values of one own and one inherited list in order without removing them; Commit removes
// what was read.
struct TextListReader {
    SvgFloatNode* own = nullptr;
    SvgFloatNode* inherited = nullptr;
    uint32_t ownUsed = 0, inheritedUsed = 0;

    bool NextOwn(float& value)
    {
        if (!own)
            return false;
        value = own->value;
        own = own->next;
        ++ownUsed;
        return true;
    }
    bool NextInherited(float& value)
    {
        if (!inherited)
            return false;
        value = inherited->value;
        inherited = inherited->next;
        ++inheritedUsed;
        return true;
    }
    bool Next(float& value) { return NextOwn(value) || NextInherited(value); }
};

void DropFirstValues(SvgFloatNode*& head, uint32_t count)
{
    for (; count && head; --count) {
        SvgFloatNode* node = head;
        head = node->next;
        delete node;
    }
}

// Bold from the weight above threshold; italic, underline and line-through from the style.
LFontDesc MakeTextFont(const SvgStyle& style, int32_t boldAbove)
{
    uint32_t bits = 0;
    if (style.fontWeight > boldAbove)
        bits |= LFontDesc::StyleBold;
    if (style.italic)
        bits |= LFontDesc::StyleItalic;
    if (style.underline)
        bits |= LFontDesc::StyleUnderline;
    if (style.lineThrough)
        bits |= LFontDesc::StyleLineThrough;
    LFontDesc font;
    font.Set(style.fontFamily, style.fontSize, LFontDesc::UnitWorld, bits);
    return font;
}

// The length of the next piece: at most 259 units, never ending between the halves of a surrogate pair.
uint32_t TextPieceLength(const wchar_t* text, uint32_t left)
{
    uint32_t count = left < kSvgTextPieceLength ? left : kSvgTextPieceLength;
    if (count < left && count > 1 && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF)
        --count;
    return count;
}

// The point at distance along a polyline whose walked lengths are known: the segment found by a
// binary search, then the point on it.
bool FindAlongPath(const LPointF* points, const float* walked, uint32_t count, float distance, SvgPolylinePoint& out)
{
    if (count < 2 || !std::isfinite(distance))
        return false;
    if (distance < 0)
        distance = 0;
    const float* end = walked + count;
    const float* found = std::lower_bound(walked + 1, end, distance);
    if (found == end)
        return false;
    const uint32_t start = static_cast<uint32_t>(found - walked) - 1;
    return PointAlongPolyline(points + start, count - start, out, distance - walked[start]);
}

} // namespace

void NormalizeTextSpaces(LString& text)
{
    wchar_t* chars = text.characters;
    if (!chars)
        return;
    uint32_t out = 0;
    bool pendingSpace = false;
    for (const wchar_t* in = chars; *in; ++in) {
        wchar_t c = *in;
        if (c == L'\n')
            continue;
        if (c <= L' ') {
            // Leading blanks are dropped; inner runs become one space, written before the next character.
            pendingSpace = out > 0;
            continue;
        }
        if (pendingSpace)
            chars[out++] = L' ';
        pendingSpace = false;
        chars[out++] = c;
    }
    chars[out] = 0;
    text.length = out;
}

bool PointAlongPolyline(const LPointF* points, uint32_t count, SvgPolylinePoint& out, float distance)
{
    if (!points || count < 2 || !std::isfinite(distance))
        return false;
    if (distance < 0)
        distance = 0;
    float walked = 0;
    for (uint32_t i = 1; i < count; ++i) {
        const float dx = points[i].x - points[i - 1].x;
        const float dy = points[i].y - points[i - 1].y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 0))
            continue;
        if (distance <= walked + length) {
            const float t = (distance - walked) / length;
            out.tx = dx / length;
            out.ty = dy / length;
            out.x = points[i - 1].x + t * dx;
            out.y = points[i - 1].y + t * dy;
            out.nx = out.ty;
            out.ny = -out.tx;
            out.angle = static_cast<float>(std::atan2(out.ty, out.tx) * 180.0 / 3.14159265358979323846);
            return true;
        }
        walked += length;
    }
    return false;
}

SvgTextMeasurer::SvgTextMeasurer()
{
    m_image.Create(kPixelFormatBGR24, 500, 500);
    if (m_image.IsValid())
        m_graphics.reset(new (std::nothrow) LImageGraphics(m_image));
}

SvgTextMeasurer::~SvgTextMeasurer() = default;

void SvgTextMeasurer::SetFont(const LFontDesc& font)
{
    if (!m_graphics)
        return;
    if (m_fontSet && m_font.size == font.size && m_font.unit == font.unit && m_font.style == font.style &&
        std::wcscmp(m_font.faceName, font.faceName) == 0)
        return;
    m_graphics->SetFont(font);
    m_font.CopyFrom(font);
    m_fontSet = true;
}

void SvgTextMeasurer::Measure(const wchar_t* text, float& width, float& height)
{
    width = 0;
    height = 0;
    if (m_graphics)
        m_graphics->MeasureStringTypographic(LRectF{0, 0, 0, 0}, LTextFormat::Zeroed(), &width, &height, text);
}

void SvgTextMeasurer::MeasureInBox(const wchar_t* text, float& width, float& height)
{
    width = 0;
    height = 0;
    if (m_graphics)
        m_graphics->MeasureStringTypographic(LRectF{0, 0, 500, 500}, LTextFormat::Zeroed(), &width, &height, text);
}

SvgTextMeasurer* SvgReader::Measurer()
{
    if (!m_measurer)
        m_measurer.reset(new (std::nothrow) SvgTextMeasurer);
    return m_measurer.get();
}

bool SvgReader::AddTextRun(SvgTextItem& item, const wchar_t* text, uint32_t count, float x, float y, float rotation)
{
    if (++m_elements > kSvgMaxElements) {
        Fail();
        return false;
    }
    SvgTextRun* run = new (std::nothrow) SvgTextRun;
    if (!run) {
        Fail();
        return false;
    }
    if (count > 259)
        count = 259;
    std::wmemcpy(run->text, text, count);
    run->text[count] = 0;
    run->x = x;
    run->y = y;
    run->rotation = rotation;
    if (item.runTail)
        item.runTail->next = run;
    else
        item.runHead = run;
    item.runTail = run;
    return true;
}

SvgReader::TextSpan SvgReader::PlaceTextPieces(SvgStyle& style, const LFontDesc& font, SvgTextItem* item, float shiftX,
                                               float shiftY, bool dryRun)
{
    TextSpan span;
    SvgFloatNode** own = style.OwnLists();
    SvgFloatNode** inherited = style.InheritedLists();
    TextListReader lists[5];
    for (int i = 0; i < 5; ++i) {
        lists[i].own = own[i];
        lists[i].inherited = inherited[i];
    }
    // With rotate values of its own the element skips the first one its text left over.
    const bool ownRotate = own[kTextListRotate] != nullptr;
    if (ownRotate) {
        float skipped;
        lists[kTextListRotate].NextInherited(skipped);
    }
    SvgTextMeasurer* measurer = Measurer();
    if (measurer)
        measurer->SetFont(font);
    float currentX = style.textX, currentY = style.textY, rotation = style.rotate;
    const wchar_t* text = textBuffer.Text();
    uint32_t left = textBuffer.length;
    bool first = true;
    wchar_t piece[kSvgTextPieceLength + 1];
    while (left > 0 && !m_failed) {
        const uint32_t count = TextPieceLength(text, left);
        std::wmemcpy(piece, text, count);
        piece[count] = 0;
        float w = 0, h = 0;
        if (measurer)
            measurer->Measure(piece, w, h);
        float x = currentX, y = currentY, dx = 0, dy = 0;
        lists[kTextListX].Next(x);
        lists[kTextListY].Next(y);
        lists[kTextListDx].Next(dx);
        lists[kTextListDy].Next(dy);
        float angle = rotation;
        if (!lists[kTextListRotate].NextOwn(angle) && !ownRotate)
            lists[kTextListRotate].NextInherited(angle);
        const float runX = x + dx + shiftX, runY = y + dy + shiftY;
        if (first) {
            span.startX = runX;
            span.startY = runY;
            first = false;
        }
        if (item && !AddTextRun(*item, piece, count, runX, runY, angle))
            break;
        currentX = runX + w;
        currentY = runY;
        rotation = angle;
        if (h > span.maxHeight)
            span.maxHeight = h;
        text += count;
        left -= count;
    }
    span.endX = currentX;
    span.endY = currentY;
    if (dryRun)
        return span;
    style.textX = currentX;
    style.textY = currentY;
    style.rotate = rotation;
    for (int i = 0; i < 5; ++i) {
        DropFirstValues(own[i], lists[i].ownUsed);
        DropFirstValues(inherited[i], lists[i].inheritedUsed);
    }
    // What is left serves the text that follows.
    style.MoveOwnToInherited();
    return span;
}

SvgTextItem* SvgReader::LayoutTextRuns(SvgStyle& style, float& maxHeight, bool itemWanted)
{
    const LFontDesc font = MakeTextFont(style, 500);
    SvgTextItem* item = nullptr;
    if (itemWanted) {
        item = new (std::nothrow) SvgTextItem;
        if (!item) {
            Fail();
            return nullptr;
        }
        item->font.CopyFrom(font);
        CopyStyleToItem(*item);
    }
    const TextSpan span = PlaceTextPieces(style, font, item, 0, 0, false);
    maxHeight = span.maxHeight;
    return item;
}

void SvgReader::LayoutTextContent()
{
    NormalizeTextSpaces(textBuffer);
    if (textBuffer.IsEmpty() || !top)
        return;
    SvgStyle& s = *top;
    TextSpan span;
    if (s.mode == kSvgModeCollect) {
        // The outline at the first piece's position, taken as the top-left of its layout box.
        float x = s.textX, y = s.textY;
        if (s.ownX || s.inheritedX)
            x = (s.ownX ? s.ownX : s.inheritedX)->value;
        if (s.ownY || s.inheritedY)
            y = (s.ownY ? s.ownY : s.inheritedY)->value;
        accumulator.AddString(textBuffer.Text(), MakeTextFont(s, 699), LPointF{x, y}, LTextFormat::Zeroed());
        span = PlaceTextPieces(s, MakeTextFont(s, 500), nullptr, 0, 0, false);
    } else if (s.mode == kSvgModeDraw) {
        const LFontDesc font = MakeTextFont(s, 500);
        float shiftX = 0, shiftY = 0;
        if (s.textAnchor == 1 || s.textAnchor == 2) {
            // Measure first, then lay out moved back by half or all of the length.
            const TextSpan measured = PlaceTextPieces(s, font, nullptr, 0, 0, true);
            const float part = s.textAnchor == 1 ? 0.5f : 1.0f;
            shiftX = -(measured.endX - measured.startX) * part;
            shiftY = -(measured.endY - measured.startY) * part;
        }
        SvgTextItem* item = new (std::nothrow) SvgTextItem;
        if (!item) {
            Fail();
            return;
        }
        item->font.CopyFrom(font);
        CopyStyleToItem(*item);
        span = PlaceTextPieces(s, font, item, shiftX, shiftY, false);
        item->SetBox(span.startX, span.startY - span.maxHeight, span.endX, span.endY + span.maxHeight / 2);
        AppendItem(item);
    } else {
        return;
    }
    const float half = span.maxHeight / 2;
    ExtendExtent(span.startX, span.startY);
    ExtendExtent(span.endX, span.startY);
    ExtendExtent(span.endX, span.endY + half);
    ExtendExtent(span.startX, span.endY + half);
}

void SvgReader::LayoutTextOnPath()
{
    if (!top || top->mode != kSvgModeDraw)
        return;
    NormalizeTextSpaces(textBuffer);
    if (textBuffer.IsEmpty())
        return;
    SvgStyle& s = *top;
    const LFontDesc font = MakeTextFont(s, 699);
    SvgTextItem* item = new (std::nothrow) SvgTextItem;
    if (!item) {
        Fail();
        return;
    }
    item->font.CopyFrom(font);
    CopyStyleToItem(*item);
    AppendItem(item);
    if (m_failed)
        return;
    LArray<LPointF> points;
    const int pointCount = accumulator.GetFlatPoints(points);
    uint32_t count =
            pointCount > 0 && static_cast<uint32_t>(pointCount) <= points.count ? static_cast<uint32_t>(pointCount) : 0;
    // The length walked up to each point, so that each character finds its segment by a binary search.
    LArray<float> walked;
    if (count >= 2 && walked.SetCount(count)) {
        walked[0] = 0;
        for (uint32_t k = 1; k < count; ++k) {
            const float dx = points[k].x - points[k - 1].x, dy = points[k].y - points[k - 1].y;
            walked[k] = walked[k - 1] + std::sqrt(dx * dx + dy * dy);
        }
    } else {
        count = 0;
    }
    SvgTextMeasurer* measurer = Measurer();
    if (measurer)
        measurer->SetFont(font);
    SvgFloatNode** own = s.OwnLists();
    SvgFloatNode** inherited = s.InheritedLists();
    const wchar_t* text = textBuffer.Text();
    for (uint32_t i = 0; i < textBuffer.length && !m_failed;) {
        // One character: a surrogate pair stays whole.
        uint32_t units = 1;
        if (text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            units = 2;
        wchar_t character[3] = {text[i], units == 2 ? text[i + 1] : L'\0', L'\0'};
        i += units;
        float w = 0, h = 0;
        if (measurer)
            measurer->MeasureInBox(character, w, h);
        for (int list = kTextListDx; list <= kTextListDy; ++list) {
            SvgFloatNode*& head = own[list] ? own[list] : inherited[list];
            if (!head)
                continue;
            (list == kTextListDx ? s.textDx : s.textDy) += head->value;
            DropFirstValues(head, 1);
        }
        SvgPolylinePoint at;
        if (!FindAlongPath(points.items, walked.items, count, s.textOffset + w / 2, at)) {
            // Offsets only grow: no later character fits either. They still use their dx and dy values.
            s.textOffset += w;
            for (; i < textBuffer.length; ++i) {
                if (i > 0 && text[i] >= 0xDC00 && text[i] <= 0xDFFF && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF)
                    continue;
                for (int list = kTextListDx; list <= kTextListDy; ++list) {
                    SvgFloatNode*& head = own[list] ? own[list] : inherited[list];
                    if (head) {
                        (list == kTextListDx ? s.textDx : s.textDy) += head->value;
                        DropFirstValues(head, 1);
                    }
                }
            }
            break;
        }
        float x = at.x - w / 2 * at.tx, y = at.y - w / 2 * at.ty;
        if (s.textDx != 0) {
            x += s.textDx * at.tx;
            y += s.textDx * at.ty;
        }
        if (s.textDy != 0) {
            x -= s.textDy * at.nx;
            y -= s.textDy * at.ny;
        }
        if (!AddTextRun(*item, character, units, x, y, at.angle))
            break;
        ExtendExtent(x, y);
        s.textX = at.x + s.textDx;
        s.textY = at.y + s.textDy;
        s.textOffset += w;
    }
    s.MoveOwnToInherited();
}
