#include "ui/dialogs/DialogTemplate.h"

#include "foundation/system/WindowsVersion.h"
#include "ui/window/LAccessible.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>

namespace {

std::atomic<int> g_fontSize{0};
std::atomic<double (*)()> g_textScaleSource{nullptr};

double TextScaleFactor()
{
    if (!IsWindows10OrLater())
        return 1.0;
    double (*source)() = g_textScaleSource.load();
    if (!source)
        source = GetTextScaleFactor;
    const double factor = source();
    return factor > 0.0 ? factor : 1.0;
}

// Line height of the 8-point dialog font on the screen; 0 when it cannot be measured.
int ScreenDialogLineHeight()
{
    HDC screen = GetDC(nullptr);
    if (!screen)
        return 0;
    int height = 0;
    HFONT font = CreateFontW(-MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, kTemplateFontFace);
    if (font) {
        HGDIOBJ old = SelectObject(screen, font);
        TEXTMETRICW metrics = {};
        if (GetTextMetricsW(screen, &metrics))
            height = metrics.tmHeight;
        SelectObject(screen, old);
        DeleteObject(font);
    }
    ReleaseDC(nullptr, screen);
    return height;
}

int WorkAreaHeight()
{
    RECT area = {};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        return GetSystemMetrics(SM_CYSCREEN);
    return area.bottom - area.top;
}

size_t Align4(size_t offset)
{
    return (offset + 3) & ~static_cast<size_t>(3);
}

// Skips a name-or-ordinal field (menu, class) at the offset; false when it runs past the end.
bool SkipNameOrOrdinal(const uint8_t* bytes, size_t size, size_t& offset)
{
    if (offset + 2 > size)
        return false;
    uint16_t first;
    memcpy(&first, bytes + offset, 2);
    if (first == 0) {
        offset += 2;
        return true;
    }
    if (first == 0xFFFF) {
        offset += 4;
        return offset <= size;
    }
    return false; // a string: handled by SkipText
}

bool SkipText(const uint8_t* bytes, size_t size, size_t& offset)
{
    for (;;) {
        if (offset + 2 > size)
            return false;
        uint16_t c;
        memcpy(&c, bytes + offset, 2);
        offset += 2;
        if (c == 0)
            return true;
    }
}

bool SkipField(const uint8_t* bytes, size_t size, size_t& offset)
{
    if (offset + 2 > size)
        return false;
    uint16_t first;
    memcpy(&first, bytes + offset, 2);
    if (first == 0 || first == 0xFFFF)
        return SkipNameOrOrdinal(bytes, size, offset);
    return SkipText(bytes, size, offset);
}

} // namespace

int ComputeTemplateFontSize(int workAreaHeight, int lineHeight, double textScale)
{
    int cap = 8;
    if (lineHeight > 0 && workAreaHeight > 0) {
        const double lines = static_cast<double>(workAreaHeight) / (static_cast<double>(lineHeight) * 55.0);
        cap = static_cast<int>(std::floor(std::max(lines, 1.0) * 8.0));
    }
    const int scaled = static_cast<int>(std::lround(textScale * 8.0)); // halves away from zero
    return std::min(scaled, cap);
}

int TemplateFontSize()
{
    int size = g_fontSize.load();
    if (size == 0) {
        size = ComputeTemplateFontSize(WorkAreaHeight(), ScreenDialogLineHeight(), TextScaleFactor());
        if (size <= 0)
            size = 8;
        g_fontSize.store(size);
    }
    return size;
}

void SetTextScaleFactorSource(double (*source)())
{
    g_textScaleSource.store(source);
    g_fontSize.store(0);
}

void ResetTemplateFontSizeForTesting()
{
    g_fontSize.store(0);
}

bool RegisterDropShadowDialogClass()
{
    HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW info = {sizeof(info)};
    if (GetClassInfoExW(module, kDropShadowDialogClass, &info))
        return true;
    info = {sizeof(info)};
    if (!GetClassInfoExW(nullptr, MAKEINTRESOURCEW(0x8002), &info)) // #32770
        return false;
    info.cbSize = sizeof(info);
    info.style |= CS_DROPSHADOW;
    info.hInstance = module;
    info.lpszClassName = kDropShadowDialogClass;
    if (RegisterClassExW(&info))
        return true;
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

int CharactersToDialogUnitsX(float columns)
{
    return static_cast<int>(columns * 4.0f);
}

int LinesToDialogUnitsY(float lines)
{
    return static_cast<int>(lines * 8.0f);
}

LDialogTemplate::~LDialogTemplate()
{
    Free();
}

LDialogTemplate& LDialogTemplate::operator=(LDialogTemplate&& other) noexcept
{
    if (this != &other) {
        Free();
        m_size = other.m_size;
        m_block = other.Release();
    }
    return *this;
}

HGLOBAL LDialogTemplate::Release()
{
    HGLOBAL block = m_block;
    m_block = nullptr;
    m_size = 0;
    return block;
}

void LDialogTemplate::Free()
{
    if (m_block)
        GlobalFree(m_block);
    m_block = nullptr;
    m_size = 0;
}

bool LDialogTemplate::Build(const DialogTemplateRequest& request)
{
    Free();
    const wchar_t* caption = request.caption ? request.caption : L"";
    const wchar_t* className = request.dropShadow ? kDropShadowDialogClass : L"";
    if (request.dropShadow)
        RegisterDropShadowDialogClass();
    const size_t captionChars = wcslen(caption) + 1;
    const size_t classChars = wcslen(className) + 1;
    const size_t faceChars = wcslen(kTemplateFontFace) + 1;
    // Header, menu word, class, caption, point size, face.
    const size_t needed = sizeof(DLGTEMPLATE) + 2 + 2 * classChars + 2 * captionChars + 2 + 2 * faceChars;
    const size_t bytes = std::max(kTemplateBlockBytes, Align4(needed));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!block)
        return false;
    auto* data = static_cast<uint8_t*>(GlobalLock(block));
    if (!data) {
        GlobalFree(block);
        return false;
    }
    DLGTEMPLATE header = {};
    header.style = request.style | DS_SETFONT;
    header.dwExtendedStyle = request.exStyle;
    header.cdit = 0;
    header.cx = static_cast<short>(std::clamp(request.width, 0, 0x7FFF));
    header.cy = static_cast<short>(std::clamp(request.height, 0, 0x7FFF));
    size_t offset = 0;
    memcpy(data, &header, sizeof(header));
    offset += sizeof(header);
    offset += 2; // no menu (zero word)
    memcpy(data + offset, className, 2 * classChars);
    offset += 2 * classChars;
    memcpy(data + offset, caption, 2 * captionChars);
    offset += 2 * captionChars;
    const uint16_t points = static_cast<uint16_t>(TemplateFontSize());
    memcpy(data + offset, &points, 2);
    offset += 2;
    memcpy(data + offset, kTemplateFontFace, 2 * faceChars);
    GlobalUnlock(block);
    m_block = block;
    m_size = bytes;
    return true;
}

bool LDialogTemplate::BuildInCharacters(DWORD style, DWORD exStyle, float columns, float lines, const wchar_t* caption,
                                        bool dropShadow)
{
    DialogTemplateRequest request;
    request.style = style;
    request.exStyle = exStyle;
    request.width = CharactersToDialogUnitsX(columns);
    request.height = LinesToDialogUnitsY(lines);
    request.caption = caption;
    request.dropShadow = dropShadow;
    return Build(request);
}

HWND LDialogTemplate::CreateModeless(HWND owner, DLGPROC procedure, LPARAM parameter) const
{
    if (!m_block)
        return nullptr;
    const auto* data = static_cast<const DLGTEMPLATE*>(GlobalLock(m_block));
    if (!data)
        return nullptr;
    HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), data, owner, procedure, parameter);
    GlobalUnlock(m_block);
    return window;
}

INT_PTR LDialogTemplate::RunModal(HWND owner, DLGPROC procedure, LPARAM parameter) const
{
    if (!m_block)
        return -1;
    const auto* data = static_cast<const DLGTEMPLATE*>(GlobalLock(m_block));
    if (!data)
        return -1;
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), data, owner, procedure, parameter);
    GlobalUnlock(m_block);
    return result;
}

bool ReplaceTemplateFont(void* block, size_t capacity, size_t& size, int pointSize)
{
    auto* bytes = static_cast<uint8_t*>(block);
    if (!bytes || size > capacity || size < 18)
        return false;
    const size_t faceChars = wcslen(kTemplateFontFace);
    if (faceChars >= LF_FACESIZE)
        return false;
    uint16_t signature;
    memcpy(&signature, bytes + 2, 2);
    const bool extended = signature == 0xFFFF;
    const size_t headerBytes = extended ? 26 : 18;
    const size_t styleOffset = extended ? 12 : 0;
    if (size < headerBytes)
        return false;
    DWORD style;
    memcpy(&style, bytes + styleOffset, 4);
    size_t offset = headerBytes;
    if (!SkipField(bytes, size, offset) || !SkipField(bytes, size, offset) || !SkipText(bytes, size, offset))
        return false;
    const size_t fontStart = offset;
    const bool hadFont = (style & DS_SETFONT) != 0;
    // Point size, then in the extended form weight, italic and character set.
    const size_t fixedBytes = extended ? 6 : 2;
    size_t oldEnd = fontStart;
    if (hadFont) {
        oldEnd += fixedBytes;
        if (oldEnd > size || !SkipText(bytes, size, oldEnd))
            return false;
    }
    const size_t newEnd = fontStart + fixedBytes + 2 * (faceChars + 1);
    const size_t oldItems = Align4(oldEnd);
    const size_t newItems = Align4(newEnd);
    const size_t tail = oldItems < size ? size - oldItems : 0;
    const size_t newSize = std::max(newEnd, tail ? newItems + tail : newEnd);
    if (newSize > capacity)
        return false;

    if (tail)
        memmove(bytes + newItems, bytes + oldItems, tail);
    if (newSize < size)
        memset(bytes + newSize, 0, size - newSize);
    if (tail && newItems > newEnd)
        memset(bytes + newEnd, 0, newItems - newEnd);

    style |= DS_SETFONT;
    memcpy(bytes + styleOffset, &style, 4);
    const uint16_t points = static_cast<uint16_t>(pointSize);
    memcpy(bytes + fontStart, &points, 2);
    if (extended && !hadFont) {
        const uint16_t weight = FW_NORMAL;
        memcpy(bytes + fontStart + 2, &weight, 2);
        bytes[fontStart + 4] = 0;               // not italic
        bytes[fontStart + 5] = DEFAULT_CHARSET; // character set
    }
    memcpy(bytes + fontStart + fixedBytes, kTemplateFontFace, 2 * (faceChars + 1));
    size = newSize;
    return true;
}

namespace {

// Offsets of a template's font block and its first item; false when the header is malformed.
struct TemplateLayout {
    bool extended;
    size_t styleOffset;
    size_t fontStart; // where the point size stands (or would stand)
    size_t itemsStart;
    uint16_t itemCount;
};

bool ReadTemplateLayout(const uint8_t* bytes, size_t size, TemplateLayout& layout)
{
    if (size < 18)
        return false;
    uint16_t signature;
    memcpy(&signature, bytes + 2, 2);
    layout.extended = signature == 0xFFFF;
    const size_t headerBytes = layout.extended ? 26 : 18;
    layout.styleOffset = layout.extended ? 12 : 0;
    if (size < headerBytes)
        return false;
    memcpy(&layout.itemCount, bytes + (layout.extended ? 16 : 8), 2);
    DWORD style;
    memcpy(&style, bytes + layout.styleOffset, 4);
    size_t offset = headerBytes;
    if (!SkipField(bytes, size, offset) || !SkipField(bytes, size, offset) || !SkipText(bytes, size, offset))
        return false;
    layout.fontStart = offset;
    if (style & DS_SETFONT) {
        offset += layout.extended ? 6 : 2;
        if (offset > size || !SkipText(bytes, size, offset))
            return false;
    }
    layout.itemsStart = offset;
    return true;
}

} // namespace

size_t DialogTemplateExtent(const void* block, size_t limit)
{
    const auto* bytes = static_cast<const uint8_t*>(block);
    TemplateLayout layout;
    if (!bytes || !ReadTemplateLayout(bytes, limit, layout))
        return 0;
    size_t end = layout.itemsStart;
    for (uint16_t i = 0; i < layout.itemCount; ++i) {
        size_t offset = Align4(end) + (layout.extended ? 24 : 18);
        if (offset > limit || !SkipField(bytes, limit, offset) || !SkipField(bytes, limit, offset))
            return 0;
        // Creation data: a byte count, then the bytes.
        if (offset + 2 > limit)
            return 0;
        uint16_t extra;
        memcpy(&extra, bytes + offset, 2);
        offset += 2 + extra;
        if (offset > limit)
            return 0;
        end = offset;
    }
    return end;
}

bool SetTemplateFontInPlace(void* block, int pointSize)
{
    // Templates are far smaller; the walk reads only as far as the template's own fields go.
    constexpr size_t kLimit = 65536;
    const size_t extent = DialogTemplateExtent(block, kLimit);
    if (extent == 0)
        return false;
    size_t size = extent;
    if (ReplaceTemplateFont(block, extent, size, pointSize))
        return true;
    auto* bytes = static_cast<uint8_t*>(block);
    TemplateLayout layout;
    if (!ReadTemplateLayout(bytes, extent, layout))
        return false;
    DWORD style;
    memcpy(&style, bytes + layout.styleOffset, 4);
    if (!(style & DS_SETFONT))
        return false;
    const uint16_t points = static_cast<uint16_t>(pointSize);
    memcpy(bytes + layout.fontStart, &points, 2);
    return true;
}
