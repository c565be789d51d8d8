// The GDI+ device's text: each glyph of a shown string becomes a path in user space, from the outline
// of the embedded font program (FreeType) or, for fonts without a program, from an installed face
// through GDI+, and is filled, stroked or added to the text clip by the rendering mode.
#include "graphics/GdipFlat.h"
#include "pdf/fonts/PdfFont.h"
#include "pdf/fonts/PdfFreeType.h"
#include "pdf/fonts/PdfGlyphMasks.h"
#include "pdf/render/PdfGdipDevice.h"

#include <cmath>
#include <memory>
#include <vector>

struct PdfDeviceText {
    // What the device made for one font: its FreeType face, or the GDI+ family of its installed face.
    struct FontEntry {
        PdfObjectPtr font;
        void* face = nullptr;
        GpFontFamily* family = nullptr;
        INT style = 0;
        double ascentRatio = 1.0;
        // The glyph index of each code of a simple font with a program, once looked up (kUnresolved
        // before).
        std::vector<uint32_t> codeIndexes;
    };
    static constexpr uint32_t kUnresolved = 0xFFFFFFFFu;

    ~PdfDeviceText()
    {
        for (FontEntry& entry : fonts) {
            if (entry.face && freeType)
                freeType->CloseFace(entry.face);
            if (entry.family)
                GdipDeleteFontFamily(entry.family);
        }
        if (format)
            GdipDeleteStringFormat(format);
    }

    std::unique_ptr<PdfFreeTypeLibrary> freeType;
    std::vector<FontEntry> fonts;
    FontEntry* current = nullptr;
    std::unique_ptr<PdfPath> textClip;
    GpStringFormat* format = nullptr;
    // Masks of the faces above (kept while they are open).
    PdfGlyphMasks masks;
};

void PdfDeviceTextDeleter::operator()(PdfDeviceText* text) const
{
    delete text;
}

namespace {

PdfFont* CurrentFont(const PdfGraphicsState& state)
{
    PdfObject* object = state.font.Get();
    return object && object->Kind() == kPdfFont ? static_cast<PdfFont*>(object) : nullptr;
}

void AppendPath(PdfPath& target, const PdfPath& source)
{
    for (const PdfPathSegment& segment : source.Segments()) {
        switch (segment.kind) {
        case kPdfSegmentMove:
            target.MoveTo(segment.p[0], segment.p[1]);
            break;
        case kPdfSegmentLine:
            if (!target.HasSegments())
                target.MoveTo(segment.p[0], segment.p[1]);
            target.LineTo(segment.p[2], segment.p[3]);
            break;
        case kPdfSegmentCurve:
            if (!target.HasSegments())
                target.MoveTo(segment.p[0], segment.p[1]);
            target.CurveTo(segment.p[2], segment.p[3], segment.p[4], segment.p[5], segment.p[6], segment.p[7]);
            break;
        case kPdfSegmentRect:
            target.Rectangle(segment.p[0], segment.p[1], segment.p[2], segment.p[3]);
            break;
        case kPdfSegmentClose:
            target.Close();
            break;
        default:
            break;
        }
    }
}

// The glyph index of a character of a font with a program (0: none). Type0 fonts map it through their
// CIDs. Simple fonts look for the glyph name first where the PDF names its glyphs (Differences, or a
// named base encoding of a font that is not TrueType, whose own built-in encoding may differ from it),
// then for the code in the face's charmap (at U+F000 up in the symbol charmaps of TrueType fonts), then
// for the character's Unicode value.
uint32_t LookUpGlyphIndex(const PdfFont& font, void* face, const PdfGlyphRecord& glyph)
{
    if (font.subtype == kPdfFontType0)
        return font.CodeToGlyphIndex(glyph.code);
    if (glyph.code >= 256)
        return 0;
    const PdfEncoding* encoding = font.encoding.get();
    const auto* differences = dynamic_cast<const PdfDifferencesEncoding*>(encoding);
    const bool trueType = font.subtype == kPdfFontTrueType;
    uint32_t index = 0;
    if (encoding &&
        ((differences && differences->HasDifferences()) || (!trueType && differences && differences->Base())))
        index = FaceNameIndex(face, encoding->GlyphName(static_cast<uint16_t>(glyph.code)));
    const uint32_t charmap = FaceCharmapEncoding(face);
    if (index == 0)
        index = FaceCharIndex(face, glyph.code);
    if (index == 0 && trueType && (charmap == kFtEncodingMsSymbol || charmap == kFtEncodingAppleRoman))
        index = FaceCharIndex(face, glyph.code + 0xF000);
    if (index == 0 && !glyph.text.empty() &&
        (charmap != kFtEncodingUnicode || glyph.code != static_cast<uint32_t>(glyph.text[0])))
        index = FaceUnicodeIndex(face, static_cast<uint16_t>(glyph.text[0]));
    return index;
}

// The same, looked up once per code of a simple font: a code's text, which the last step uses, is fixed
// by the font.
uint32_t GlyphIndexOf(PdfDeviceText::FontEntry& entry, const PdfFont& font, const PdfGlyphRecord& glyph)
{
    if (font.subtype == kPdfFontType0 || glyph.code >= 256)
        return LookUpGlyphIndex(font, entry.face, glyph);
    if (entry.codeIndexes.empty())
        entry.codeIndexes.assign(256, PdfDeviceText::kUnresolved);
    uint32_t& index = entry.codeIndexes[glyph.code];
    if (index == PdfDeviceText::kUnresolved)
        index = LookUpGlyphIndex(font, entry.face, glyph);
    return index;
}

} // namespace

PdfDeviceText& PdfGdipDevice::Text()
{
    if (!m_text)
        m_text.reset(new PdfDeviceText());
    return *m_text;
}

void PdfGdipDevice::FontChanged()
{
    PdfDeviceText& text = Text();
    text.current = nullptr;
    PdfFont* font = CurrentFont(State());
    if (!font || font->subtype == kPdfFontType3)
        return;
    for (PdfDeviceText::FontEntry& entry : text.fonts) {
        if (entry.font.Get() == font) {
            text.current = &entry;
            return;
        }
    }
    text.fonts.emplace_back();
    PdfDeviceText::FontEntry& entry = text.fonts.back();
    entry.font = font;
    if (font->HasFontFile()) {
        if (!text.freeType)
            text.freeType = std::make_unique<PdfFreeTypeLibrary>();
        size_t size = 0;
        const uint8_t* program = font->GetFontProgram(size);
        if (text.freeType->Usable() && program)
            entry.face = text.freeType->OpenFace(program, size);
    } else {
        const std::wstring& face = font->ResolveFaceName(false);
        entry.style = ((font->styleFlags & kPdfFontBold) ? FontStyleBold : 0) |
                      ((font->styleFlags & kPdfFontItalic) ? FontStyleItalic : 0);
        if (face.empty() || GdipCreateFontFamilyFromName(face.c_str(), nullptr, &entry.family) != Ok)
            entry.family = nullptr;
        if (!entry.family) {
            GpFontFamily* generic = nullptr;
            if (GdipGetGenericFontFamilySansSerif(&generic) == Ok && generic)
                GdipCloneFontFamily(generic, &entry.family);
        }
        if (entry.family) {
            UINT16 ascent = 0, em = 0;
            GdipGetCellAscent(entry.family, entry.style, &ascent);
            GdipGetEmHeight(entry.family, entry.style, &em);
            entry.ascentRatio = em ? static_cast<double>(ascent) / em : 1.0;
        }
    }
    text.current = &entry;
}

void PdfGdipDevice::BeginText()
{
    Text().textClip = std::make_unique<PdfPath>(0, 0);
}

void PdfGdipDevice::EndText()
{
    PdfDeviceText& text = Text();
    if (State().renderMode > 3 && text.textClip && text.textClip->HasSegments())
        AddClip(text.textClip.get(), true);
    text.textClip.reset();
}

bool PdfGdipDevice::DrawGlyphs(const PdfGlyphRecord* glyphs, size_t count)
{
    if (!m_graphics)
        return true;
    // Filled glyphs of a program in a solid colour under a rectangular clip (or none) come from coverage
    // masks; the rest, and any glyph FreeType cannot render as a mask, are filled as paths.
    const PdfGraphicsState& state = State();
    PdfFont* font = CurrentFont(state);
    PdfDeviceText& text = Text();
    const bool masks = m_pixels.pixels && state.renderMode == 0 && font && font->HasFontFile() && text.current &&
                       text.current->font.Get() == font && text.current->face && m_fillPaint &&
                       m_fillPaint->kind == LPaint::KindSolid && !state.softMask && !m_surface && m_clipIsBox;
    if (!masks)
        return DrawGlyphsAsPaths(glyphs, count);
    const LMatrix4D toDevice = PdfMultiply(state.textMatrix, state.ctm);
    const LMatrix4D em =
            PdfMultiply(PdfMatrix(state.fontSize * state.horizontalScale, 0, 0, state.fontSize, 0, 0), toDevice);
    const double matrix[4] = {em.m[0], em.m[1], em.m[4], em.m[5]};
    if (!text.masks.SelectStrike(text.current->face, matrix))
        return DrawGlyphsAsPaths(glyphs, count);
    PdfDeviceText::FontEntry& entry = *text.current;
    const uint32_t colour = m_fillPaint->colour.colour;
    const uint8_t alpha = m_fillPaint->colour.alpha;
    for (size_t i = 0; i < count; ++i) {
        const PdfGlyphRecord& glyph = glyphs[i];
        const uint32_t index = GlyphIndexOf(entry, *font, glyph);
        if (index == 0)
            return false;
        const double tx = glyph.x, ty = glyph.y + state.rise;
        const double x = tx * toDevice.m[0] + ty * toDevice.m[4] + toDevice.m[12];
        const double y = tx * toDevice.m[1] + ty * toDevice.m[5] + toDevice.m[13];
        int32_t wholeX = 0, wholeY = 0;
        const PdfGlyphMask* mask = text.masks.Find(index, x, y, wholeX, wholeY);
        if (!mask) {
            if (!DrawOneGlyph(glyph))
                return false;
            continue;
        }
        // Origins lie within 1e9 pixels and masks within 1024 pixels of theirs.
        if (mask->coverage)
            BlendCoverage(m_pixels, m_clipBox, mask->coverage, mask->width, mask->height, wholeX + mask->left,
                          wholeY + mask->top, colour, alpha);
    }
    return true;
}

bool PdfGdipDevice::DrawGlyphsAsPaths(const PdfGlyphRecord* glyphs, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!DrawOneGlyph(glyphs[i]))
            return false;
    return true;
}

bool PdfGdipDevice::DrawOneGlyph(const PdfGlyphRecord& glyph)
{
    const PdfGraphicsState& state = State();
    const int32_t mode = state.renderMode;
    if (mode == 3)
        return true;
    const bool fill = mode == 0 || mode == 2 || mode == 4 || mode == 6;
    const bool stroke = mode == 1 || mode == 2 || mode == 5 || mode == 6;
    const bool clip = mode > 3;
    PdfFont* font = CurrentFont(state);
    PdfDeviceText& text = Text();
    if (!font || !text.current || text.current->font.Get() != font)
        return false;
    PdfDeviceText::FontEntry& entry = *text.current;
    const LMatrix4D glyphMatrix =
            PdfMultiply(PdfMatrix(state.horizontalScale, 0, 0, 1, glyph.x, glyph.y + state.rise), state.textMatrix);
    PdfPath path(0, 0);
    if (font->HasFontFile()) {
        void* face = entry.face;
        if (!face)
            return false;
        SetFaceTransform(face, state.fontSize, glyphMatrix);
        if (!GlyphOutlineByIndex(face, GlyphIndexOf(entry, *font, glyph), path))
            return false;
    } else {
        if (!entry.family)
            return false;
        std::wstring characters = glyph.text;
        if (font->baseFont == "Symbol")
            characters.assign(1, static_cast<wchar_t>(glyph.code));
        if (characters.empty())
            return true;
        if (!text.format) {
            GpStringFormat* typographic = nullptr;
            if (GdipStringFormatGetGenericTypographic(&typographic) == Ok && typographic)
                GdipCloneStringFormat(typographic, &text.format);
        }
        GpPath* gdipPath = nullptr;
        if (GdipCreatePath(FillModeWinding, &gdipPath) != Ok || !gdipPath)
            return false;
        const double size = state.fontSize;
        const RectF layout{0, static_cast<REAL>((1 - entry.ascentRatio) * size), 0, 0};
        GdipAddPathString(gdipPath, characters.c_str(), static_cast<INT>(characters.size()), entry.family, entry.style,
                          static_cast<REAL>(size), &layout, text.format);
        INT points = 0;
        GdipGetPointCount(gdipPath, &points);
        if (points > 0) {
            std::vector<GpPointF> xy(static_cast<size_t>(points));
            std::vector<BYTE> types(static_cast<size_t>(points));
            GdipGetPathPoints(gdipPath, xy.data(), points);
            GdipGetPathTypes(gdipPath, types.data(), points);
            // Local layout units to text space (y down to y up, the baseline on the origin), then to
            // user space through the glyph matrix.
            const LMatrix4D local = PdfMultiply(PdfMatrix(1, 0, 0, -1, 0, size), glyphMatrix);
            auto map = [&local](const GpPointF& p, double& x, double& y) {
                x = p.X * local.m[0] + p.Y * local.m[4] + local.m[12];
                y = p.X * local.m[1] + p.Y * local.m[5] + local.m[13];
            };
            for (INT i = 0; i < points; ++i) {
                double x, y;
                const BYTE type = types[static_cast<size_t>(i)] & PathPointTypePathTypeMask;
                if (type == PathPointTypeStart) {
                    map(xy[static_cast<size_t>(i)], x, y);
                    path.MoveTo(x, y);
                } else if (type == PathPointTypeBezier && i + 2 < points) {
                    double x1, y1, x2, y2;
                    map(xy[static_cast<size_t>(i)], x1, y1);
                    map(xy[static_cast<size_t>(i) + 1], x2, y2);
                    map(xy[static_cast<size_t>(i) + 2], x, y);
                    path.CurveTo(x1, y1, x2, y2, x, y);
                    i += 2;
                } else {
                    map(xy[static_cast<size_t>(i)], x, y);
                    path.LineTo(x, y);
                }
                if (types[static_cast<size_t>(i)] & PathPointTypeCloseSubpath)
                    path.Close();
            }
        }
        GdipDeletePath(gdipPath);
    }
    if (!path.HasSegments())
        return true;
    if (fill || stroke)
        PaintPath(&path, stroke, fill, true);
    if (clip && text.textClip)
        AppendPath(*text.textClip, path);
    return true;
}
