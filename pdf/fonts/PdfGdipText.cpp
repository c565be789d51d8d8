// The GDI+ device's text: each glyph of a shown string becomes a path in user space, from the outline
// of the embedded font program (FreeType) or, for fonts without a program, from an installed face
// through GDI+, and is filled, stroked or added to the text clip by the rendering mode.
#include "graphics/GdipFlat.h"
#include "pdf/fonts/PdfFont.h"
#include "pdf/fonts/PdfFreeType.h"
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
    };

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
        bool found = false;
        if (font->subtype == kPdfFontType0) {
            found = GlyphOutlineByIndex(face, font->CodeToGlyphIndex(glyph.code), path);
        } else if (glyph.code < 256) {
            const PdfEncoding* encoding = font->encoding.get();
            const auto* differences = dynamic_cast<const PdfDifferencesEncoding*>(encoding);
            const bool trueType = font->subtype == kPdfFontTrueType;
            // Glyph names first where the PDF names its glyphs: Differences, or a named base encoding of a
            // font that is not TrueType (whose own built-in encoding may differ from it).
            if (encoding &&
                ((differences && differences->HasDifferences()) || (!trueType && differences && differences->Base())))
                found = GlyphOutlineByName(face, encoding->GlyphName(static_cast<uint16_t>(glyph.code)), path);
            if (!found) {
                uint32_t index = FaceCharIndex(face, glyph.code);
                const uint32_t charmap = FaceCharmapEncoding(face);
                if (index == 0 && trueType && (charmap == kFtEncodingMsSymbol || charmap == kFtEncodingAppleRoman))
                    index = FaceCharIndex(face, glyph.code + 0xF000);
                found = index != 0 && GlyphOutlineByIndex(face, index, path);
            }
            if (!found && !glyph.text.empty() &&
                (FaceCharmapEncoding(face) != kFtEncodingUnicode || glyph.code != static_cast<uint32_t>(glyph.text[0])))
                found = GlyphOutlineByUnicode(face, static_cast<uint16_t>(glyph.text[0]), path);
        }
        if (!found)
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
