#include "foundation/system/Clipboard.h"

#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"

#include <cstring>

namespace {

// A movable global block holding a copy of the bytes, handed to the clipboard under format; the block
// is freed when it cannot be filled or the clipboard refuses it.
bool PlaceBlock(UINT format, UINT flags, const void* bytes, SIZE_T count)
{
    HGLOBAL block = GlobalAlloc(flags, count);
    if (!block)
        return false;
    void* target = GlobalLock(block);
    if (!target) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(target, bytes, count);
    GlobalUnlock(block);
    if (!SetClipboardData(format, block)) {
        GlobalFree(block);
        return false;
    }
    return true;
}

bool PriorityFormatOffered(UINT* formats, int count)
{
    if (CountClipboardFormats() == 0)
        return false;
    return GetPriorityClipboardFormat(formats, count) > 0;
}

} // namespace

bool SetClipboardText(const wchar_t* text)
{
    if (!text)
        text = L"";
    const SIZE_T bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    return PlaceBlock(CF_UNICODETEXT, GMEM_MOVEABLE | GMEM_DDESHARE, text, bytes);
}

bool SetRegisteredClipboardData(const void* bytes, uint32_t count, const wchar_t* formatName)
{
    if (count == 0 || !bytes)
        return false;
    const UINT format = RegisterClipboardFormatW(formatName);
    if (format == 0)
        return false;
    return PlaceBlock(format, GMEM_MOVEABLE | GMEM_ZEROINIT, bytes, count);
}

bool ClipboardHasText()
{
    UINT formats[] = {CF_UNICODETEXT, CF_TEXT};
    return PriorityFormatOffered(formats, 2);
}

bool ClipboardHasFormat(const wchar_t* formatName)
{
    UINT formats[] = {RegisterClipboardFormatW(formatName)};
    if (formats[0] == 0)
        return false;
    return PriorityFormatOffered(formats, 1);
}

UINT GetBestBitmapFormat()
{
    UINT formats[] = {CF_DIBV5, CF_DIB, CF_BITMAP};
    if (CountClipboardFormats() == 0)
        return 0;
    const int found = GetPriorityClipboardFormat(formats, 3);
    return found > 0 ? static_cast<UINT>(found) : 0;
}

bool ClipboardHasBitmap()
{
    return GetBestBitmapFormat() != 0;
}

bool ClipboardHasRichText()
{
    const UINT format = RegisterClipboardFormatW(kRichTextFormatName);
    return format != 0 && IsClipboardFormatAvailable(format);
}

bool GetClipboardText(LString& text)
{
    if (!OpenClipboard(nullptr))
        return false;
    bool read = false;
    if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        HANDLE block = GetClipboardData(CF_UNICODETEXT);
        const auto* units = block ? static_cast<const wchar_t*>(GlobalLock(block)) : nullptr;
        if (units) {
            const SIZE_T maxUnits = GlobalSize(block) / sizeof(wchar_t);
            read = text.AssignBounded(units, static_cast<uint32_t>(maxUnits > 0xFFFFFFFEu ? 0xFFFFFFFEu : maxUnits));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return read;
}

bool GetClipboardRichText(LByteString& text)
{
    if (!OpenClipboard(nullptr))
        return false;
    bool read = false;
    const UINT format = RegisterClipboardFormatW(kRichTextFormatName);
    if (format != 0 && IsClipboardFormatAvailable(format)) {
        HANDLE block = GetClipboardData(format);
        const auto* bytes = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
        if (bytes) {
            const SIZE_T size = GlobalSize(block);
            // The block's last byte is content, not a terminator: the zero goes after it.
            if (size < 0xFFFFFFFFu && text.Reserve(static_cast<uint32_t>(size) + 1)) {
                std::memcpy(text.characters, bytes, size);
                text.characters[size] = 0;
                text.length = static_cast<uint32_t>(strnlen(text.characters, size));
                read = true;
            }
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return read;
}
