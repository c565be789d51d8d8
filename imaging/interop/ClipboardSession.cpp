#include "imaging/interop/ClipboardSession.h"

#include "foundation/memory/LBuffer.h"
#include "foundation/memory/LMemory.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/system/Clipboard.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/interop/DibCodec.h"

#include <cstring>

namespace {

// Encoder layouts: a 32-bit DIB with the 124-byte header, or a 24-bit DIB with the 40-byte header.
constexpr int32_t kDibLayoutWithAlpha = 0;
constexpr int32_t kDibLayoutOpaque = 1;

} // namespace

int SetClipboardImage(LImage& image, LTaskContext* task)
{
    if (!image.IsValid())
        return 2;
    LBuffer bytes;
    LMemoryWriteStream stream;
    stream.Attach(bytes);
    DibMemorySink sink(stream);
    DibEncodeRequest request;
    request.image = &image;
    const bool withAlpha = image.format.format == 0;
    request.layout = withAlpha ? kDibLayoutWithAlpha : kDibLayoutOpaque;
    request.sink = &sink;
    const int encoded = EncodeDib(request, task);
    if (encoded != 0)
        return encoded;
    if (bytes.size == 0)
        return 2;

    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size);
    if (!block)
        return 2;
    void* target = GlobalLock(block);
    if (!target) {
        GlobalFree(block);
        return 2;
    }
    std::memcpy(target, bytes.data, bytes.size);
    GlobalUnlock(block);
    if (!SetClipboardData(withAlpha ? CF_DIBV5 : CF_DIB, block)) {
        GlobalFree(block);
        return 2;
    }
    return 0;
}

bool ClipboardSession::Open(HWND owner)
{
    m_emptied = false;
    m_opened = OpenClipboard(owner) != FALSE;
    return m_opened;
}

void ClipboardSession::EmptyOnce()
{
    if (m_emptied)
        return;
    EmptyClipboard();
    m_emptied = true;
}

bool ClipboardSession::SetData(const void* bytes, uint32_t count, const wchar_t* formatName)
{
    if (!m_opened)
        return false;
    EmptyOnce();
    const UINT format = RegisterClipboardFormatW(formatName);
    if (format != 0 && IsClipboardFormatAvailable(format))
        return false;
    return SetRegisteredClipboardData(bytes, count, formatName);
}

bool ClipboardSession::GetData(LBuffer& buffer, const wchar_t* formatName)
{
    if (!m_opened || !ClipboardHasFormat(formatName))
        return false;
    HANDLE block = GetClipboardData(RegisterClipboardFormatW(formatName));
    const void* bytes = block ? GlobalLock(block) : nullptr;
    if (!bytes)
        return false;
    const SIZE_T size = GlobalSize(block);
    bool copied = false;
    if (size <= 0xFFFFFFFFu) {
        // The old block goes first, so that a failed allocation leaves the buffer empty, never stale.
        buffer.Free();
        auto* data = static_cast<uint8_t*>(AllocateChecked(size ? size : 1));
        if (data) {
            std::memcpy(data, bytes, size);
            buffer.data = data;
            buffer.size = static_cast<uint32_t>(size);
            copied = true;
        }
    }
    GlobalUnlock(block);
    return copied;
}

bool ClipboardSession::SetImage(LImage& image)
{
    if (!m_opened)
        return false;
    EmptyOnce();
    if (ClipboardHasBitmap())
        return false;
    LNullTaskContext task;
    return SetClipboardImage(image, &task) == 0;
}

bool ClipboardSession::GetImage(LImage& image)
{
    if (!m_opened)
        return false;
    UINT format = GetBestBitmapFormat();
    if (format == 0)
        return false;
    // A bitmap handle is no memory block: read it through the DIB that Windows makes from it.
    if (format == CF_BITMAP)
        format = CF_DIB;
    HANDLE block = GetClipboardData(format);
    const void* bytes = block ? GlobalLock(block) : nullptr;
    if (!bytes)
        return false;
    LMemoryReadStream stream;
    stream.SetMemory(bytes, GlobalSize(block));
    DibMemorySource source(stream);
    DibDecodeRequest request;
    request.source = &source;
    request.target = &image;
    LNullTaskContext task;
    const int decoded = DecodeDib(request, &task);
    GlobalUnlock(block);
    return decoded != 2;
}
