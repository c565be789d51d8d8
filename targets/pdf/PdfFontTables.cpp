#include "targets/pdf/PdfFontTables.h"

#include "foundation/fonts/TrueTypeFont.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/LFontDesc.h"

#include <cmath>
#include <cstring>
#include <cwchar>

namespace {

const wchar_t* const kStandardFallbackFaces[] = {
        L"Segoe UI",
        L"Segoe UI Symbol",
        L"Segoe UI Historic",
        L"Segoe UI Emoji",
        L"Ebrima",
        L"Nirmala UI",
        L"MV Boli",
        L"Leelawadee UI",
        L"Microsoft Himalaya",
        L"Microsoft JhengHei",
        L"Microsoft YaHei",
        L"Yu Gothic UI",
        L"Malgun Gothic",
        L"Microsoft Yi Baiti",
        L"Gadugi",
        L"Mongolian Baiti",
        L"Microsoft New Tai Lue",
};

const wchar_t* const* g_fallbackFaces = kStandardFallbackFaces;
size_t g_fallbackCount = sizeof(kStandardFallbackFaces) / sizeof(kStandardFallbackFaces[0]);

// A memory DC with the font selected for as long as it lives.
class FontDc {
public:
    explicit FontDc(HFONT font) : m_dc(CreateCompatibleDC(nullptr))
    {
        if (m_dc && font)
            m_old = SelectObject(m_dc, font);
    }
    ~FontDc()
    {
        if (m_dc) {
            if (m_old)
                SelectObject(m_dc, m_old);
            DeleteDC(m_dc);
        }
    }
    FontDc(const FontDc&) = delete;
    FontDc& operator=(const FontDc&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};

// GetFontData names a table by its tag's bytes in file order.
DWORD GdiTableName(uint32_t tag)
{
    return ((tag >> 24) & 0xFF) | ((tag >> 8) & 0xFF00) | ((tag << 8) & 0xFF0000) | (tag << 24);
}

bool ReadFontTable(HDC dc, TrueTypeFont& font, uint32_t tag)
{
    const DWORD size = GetFontData(dc, GdiTableName(tag), 0, nullptr, 0);
    if (size == GDI_ERROR || size == 0)
        return false;
    auto* bytes = static_cast<uint8_t*>(AllocateChecked(size));
    if (!bytes)
        return false;
    bool ok = GetFontData(dc, GdiTableName(tag), 0, bytes, size) == size;
    if (ok) {
        FontReadStream stream(bytes, size);
        ok = font.ReadTable(tag, stream, size);
    }
    LFree(bytes);
    return ok;
}

// A font of the face at a pixel height, and whether the system really has that face (GDI otherwise
// hands another one).
HFONT CreateFaceFont(const wchar_t* face, int height, bool& present)
{
    HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    present = false;
    if (font) {
        FontDc dc(font);
        wchar_t actual[LF_FACESIZE] = {};
        if (dc.Get() && GetTextFaceW(dc.Get(), LF_FACESIZE, actual) > 0)
            present = _wcsicmp(actual, face) == 0;
    }
    return font;
}

} // namespace

HFONT CreatePdfFont(const LFontDesc& desc)
{
    const int height = -static_cast<int>(std::lround(desc.size * 3.0));
    return CreateFontW(height, 0, 0, 0, (desc.style & LFontDesc::StyleBold) ? FW_BOLD : FW_NORMAL,
                       (desc.style & LFontDesc::StyleItalic) ? TRUE : FALSE,
                       (desc.style & LFontDesc::StyleUnderline) ? TRUE : FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, desc.faceName);
}

TrueTypeFont* ReadFontTables(HFONT font)
{
    if (!font)
        return nullptr;
    FontDc dc(font);
    if (!dc.Get())
        return nullptr;
    uint8_t header[12];
    if (GetFontData(dc.Get(), 0, 0, header, sizeof(header)) != sizeof(header))
        return nullptr;
    TrueTypeFont* result = new TrueTypeFont();
    if (!result)
        return nullptr;
    FontReadStream headerStream(header, sizeof(header));
    bool ok = result->ParseFontOffsetTable(headerStream);
    static const uint32_t kRequired[] = {
            MakeFontTag("name"), MakeFontTag("OS/2"), MakeFontTag("head"), MakeFontTag("hhea"), MakeFontTag("maxp"),
            MakeFontTag("cmap"), MakeFontTag("glyf"), MakeFontTag("post"), MakeFontTag("hmtx"), MakeFontTag("loca")};
    for (uint32_t tag : kRequired)
        ok = ok && ReadFontTable(dc.Get(), *result, tag);
    if (ok) {
        for (uint32_t tag : {MakeFontTag("cvt "), MakeFontTag("fpgm"), MakeFontTag("prep")})
            ReadFontTable(dc.Get(), *result, tag);
    }
    // Every table the subset needs, glyph tables that agree, and a face that may be embedded.
    ok = ok && result->loca && result->hmtx && result->CheckGlyphTables() && result->GlyphUsageCount() > 0 &&
         !(result->os2->fsType & 0x0002);
    if (!ok) {
        delete result;
        return nullptr;
    }
    return result;
}

bool GetGlyphIndices(HFONT font, const wchar_t* text, size_t length, uint16_t* out)
{
    if (!font || !out || length == 0 || length > 0x7FFFFFFF)
        return false;
    FontDc dc(font);
    if (!dc.Get())
        return false;
    return GetGlyphIndicesW(dc.Get(), text, static_cast<int>(length), out, GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR;
}

void SetFallbackFaces(const wchar_t* const* faces, size_t count)
{
    if (faces) {
        g_fallbackFaces = faces;
        g_fallbackCount = count;
    } else {
        g_fallbackFaces = kStandardFallbackFaces;
        g_fallbackCount = sizeof(kStandardFallbackFaces) / sizeof(kStandardFallbackFaces[0]);
    }
}

bool FindFallbackFont(const wchar_t* text, size_t length, double size, wchar_t* face)
{
    const int height = static_cast<int>(size * 3 + 0.5);
    uint16_t* glyphs = length ? static_cast<uint16_t*>(LMalloc(length * sizeof(uint16_t))) : nullptr;
    bool found = false;
    for (size_t i = 0; glyphs && i < g_fallbackCount && !found; ++i) {
        bool present = false;
        HFONT font = CreateFaceFont(g_fallbackFaces[i], height, present);
        if (font && present && GetGlyphIndices(font, text, length, glyphs)) {
            found = true;
            for (size_t k = 0; k < length && found; ++k)
                found = text[k] == L'\r' || text[k] == L'\n' || glyphs[k] != 0xFFFF;
            if (found)
                wcsncpy(face, g_fallbackFaces[i], 259);
        }
        if (font)
            DeleteObject(font);
    }
    LFree(glyphs);
    if (!found)
        wcscpy(face, L"MS Shell Dlg 2");
    face[259] = 0;
    return found;
}

double OutlineTextWidth(const wchar_t* face, double size, const wchar_t* text, size_t length)
{
    bool present = false;
    HFONT font = CreateFaceFont(face, -static_cast<int>(size * 3 + 0.5), present);
    if (!font)
        return 0;
    double width = 0;
    {
        FontDc dc(font);
        const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        for (size_t i = 0; dc.Get() && i < length; ++i) {
            GLYPHMETRICS metrics = {};
            if (GetGlyphOutlineW(dc.Get(), text[i], GGO_METRICS, &metrics, 0, nullptr, &identity) != GDI_ERROR)
                width += metrics.gmCellIncX;
        }
    }
    DeleteObject(font);
    return width / 3.0;
}
