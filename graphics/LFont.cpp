#include "graphics/LFont.h"

#include "graphics/LPaintDC.h"

#include "foundation/text/TextHelpers.h"

#include <cmath>
#include <cstring>

void GetWindowLogFont(HWND window, LOGFONTW& logFont)
{
    HFONT current = window ? reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)) : nullptr;
    if (current && GetObjectW(current, sizeof(logFont), &logFont) == sizeof(logFont))
        return;
    std::memset(&logFont, 0, sizeof(logFont));
    CopyToBufferW(logFont.lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE);
    logFont.lfWeight = FW_NORMAL;
    logFont.lfPitchAndFamily = FF_SWISS;
    logFont.lfCharSet = DEFAULT_CHARSET;
    HDC dc = GetDC(window);
    logFont.lfHeight = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(window, dc);
}

LFont::~LFont()
{
    Delete();
}

void LFont::Delete()
{
    if (selectedDc && replaced)
        SelectObject(selectedDc, replaced);
    selectedDc = nullptr;
    replaced = nullptr;
    if (font)
        DeleteObject(font);
    font = nullptr;
}

HFONT LFont::Take(HFONT created)
{
    font = created;
    extra = 0;
    return font;
}

HFONT LFont::Create(int height, bool bold, bool underline, bool italic, const wchar_t* face)
{
    Delete();
    return Take(CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, underline, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, face));
}

HFONT LFont::CreateWithFace(int height, int weight, int pitchAndFamily, const wchar_t* face)
{
    Delete();
    return Take(CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, static_cast<DWORD>(pitchAndFamily), face));
}

HFONT LFont::CreateScaled(HWND window, float scale, const wchar_t* face, int weightMode, int italicMode,
                          int underlineMode, int strikeOutMode)
{
    Delete();
    LOGFONTW logFont;
    GetWindowLogFont(window, logFont);
    if (face) {
        CopyToBufferW(logFont.lfFaceName, face, LF_FACESIZE);
        if (logFont.lfHeight < 0) {
            // A character height: measure the cell height of the window's font on the screen.
            HDC screen = GetDC(nullptr);
            HFONT measured = CreateFontIndirectW(&logFont);
            HGDIOBJ old = SelectObject(screen, measured);
            TEXTMETRICW metrics{};
            if (GetTextMetricsW(screen, &metrics))
                logFont.lfHeight = metrics.tmHeight;
            SelectObject(screen, old);
            DeleteObject(measured);
            ReleaseDC(nullptr, screen);
        }
    }
    logFont.lfHeight = static_cast<LONG>(std::lround(static_cast<double>(logFont.lfHeight) * scale));
    if (weightMode == 2)
        logFont.lfWeight = FW_BOLD;
    else if (weightMode != 0)
        logFont.lfWeight = FW_NORMAL;
    if (italicMode == 2)
        logFont.lfItalic = TRUE;
    else if (italicMode != 0)
        logFont.lfItalic = FALSE;
    if (underlineMode != 0)
        logFont.lfUnderline = FALSE;
    if (strikeOutMode != 0)
        logFont.lfStrikeOut = FALSE;
    return Take(CreateFontIndirectW(&logFont));
}

HFONT LFont::CreateFromWindow(HWND window, int step, bool bold, bool underline)
{
    Delete();
    LOGFONTW logFont;
    GetWindowLogFont(window, logFont);
    logFont.lfHeight = logFont.lfHeight <= 0 ? logFont.lfHeight - step : logFont.lfHeight + step;
    if (bold)
        logFont.lfWeight = FW_BOLD;
    if (underline)
        logFont.lfUnderline = TRUE;
    return Take(CreateFontIndirectW(&logFont));
}

HFONT LFont::CreateClearTypeCopy(const LFont& other)
{
    LOGFONTW logFont;
    if (!other.font || GetObjectW(other.font, sizeof(logFont), &logFont) != sizeof(logFont)) {
        Delete();
        return nullptr;
    }
    Delete();
    logFont.lfQuality = 6; // CLEARTYPE_NATURAL_QUALITY
    return Take(CreateFontIndirectW(&logFont));
}

HFONT LFont::CopyFrom(const LFont& other)
{
    if (&other == this)
        return font;
    LOGFONTW logFont;
    const bool readable = other.font && GetObjectW(other.font, sizeof(logFont), &logFont) == sizeof(logFont);
    Delete();
    if (!readable)
        return nullptr;
    Take(CreateFontIndirectW(&logFont));
    extra = other.extra;
    return font;
}

void LFont::SelectIntoDc(HDC dc)
{
    if (selectedDc && replaced)
        SelectObject(selectedDc, replaced);
    selectedDc = dc;
    replaced = dc ? SelectObject(dc, font) : nullptr;
}

void LFont::SelectInto(LPaintDC& context)
{
    SelectIntoDc(context.dc);
}

HFONT LFont::SelectFromDesc(const LFontDesc& desc, LPaintDC& holder)
{
    Delete();
    const int height = -static_cast<int>(std::lround(static_cast<double>(desc.size) * 3.0));
    Take(CreateFontW(height, 0, 0, 0, (desc.style & LFontDesc::StyleBold) ? FW_BOLD : FW_NORMAL,
                     (desc.style & LFontDesc::StyleItalic) != 0, (desc.style & LFontDesc::StyleUnderline) != 0, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS,
                     desc.faceName));
    SelectIntoDc(holder.dc);
    return font;
}
