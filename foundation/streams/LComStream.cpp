#include "foundation/streams/LComStream.h"

namespace {

// {0C733A30-2A1C-11CE-ADE5-00AA0044773D}
constexpr GUID kSequentialStreamId = {0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
// {0000000C-0000-0000-C000-000000000046}
constexpr GUID kStreamId = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000000-0000-0000-C000-000000000046}
constexpr GUID kUnknownId = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr ULONG kCopyPiece = 8192;

} // namespace

HRESULT STDMETHODCALLTYPE LComStream::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualGUID(iid, kUnknownId) || IsEqualGUID(iid, kStreamId) || IsEqualGUID(iid, kSequentialStreamId)) {
        AddRef();
        *object = static_cast<IStream*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE LComStream::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_referenceCount));
}

ULONG STDMETHODCALLTYPE LComStream::Release()
{
    const LONG count = InterlockedDecrement(&m_referenceCount);
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

HRESULT STDMETHODCALLTYPE LComStream::Read(void*, ULONG, ULONG* read)
{
    if (read)
        *read = 0;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE LComStream::Write(const void*, ULONG, ULONG* written)
{
    if (written)
        *written = 0;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE LComStream::Seek(LARGE_INTEGER offset, DWORD origin, ULARGE_INTEGER* newPosition)
{
    int64_t base = 0;
    int64_t move = offset.QuadPart;
    switch (origin) {
    case STREAM_SEEK_SET:
        break;
    case STREAM_SEEK_CUR:
        base = static_cast<int64_t>(StreamPosition());
        break;
    case STREAM_SEEK_END:
        base = static_cast<int64_t>(StreamSize());
        break;
    default:
        move = 0;
        break;
    }
    // Saturate instead of overflowing on absurd offsets; a target before the start is the start.
    int64_t target;
    if (__builtin_add_overflow(base, move, &target))
        target = move < 0 ? 0 : INT64_MAX;
    MoveTo(target < 0 ? 0 : static_cast<uint64_t>(target));
    if (newPosition)
        newPosition->QuadPart = StreamPosition();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE LComStream::SetSize(ULARGE_INTEGER)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE LComStream::CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                                             ULARGE_INTEGER* written)
{
    if (!target)
        return S_FALSE;
    uint8_t piece[kCopyPiece];
    uint64_t left = count.QuadPart;
    uint64_t totalRead = 0;
    uint64_t totalWritten = 0;
    while (left > 0) {
        const ULONG want = left < kCopyPiece ? static_cast<ULONG>(left) : kCopyPiece;
        ULONG got = 0;
        Read(piece, want, &got);
        if (got == 0)
            return S_FALSE;
        totalRead += got;
        ULONG put = 0;
        const HRESULT result = target->Write(piece, got, &put);
        totalWritten += put;
        if (FAILED(result) || put < got)
            return S_FALSE;
        left -= got;
    }
    if (read)
        read->QuadPart = totalRead;
    if (written)
        written->QuadPart = totalWritten;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE LComStream::Commit(DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE LComStream::Revert()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE LComStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE LComStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE LComStream::Stat(STATSTG* stat, DWORD flags)
{
    if (!stat)
        return STG_E_INVALIDPOINTER;
    ZeroMemory(stat, sizeof(*stat));
    if (!(flags & STATFLAG_NONAME)) {
        auto* name = static_cast<wchar_t*>(CoTaskMemAlloc(sizeof(wchar_t)));
        if (!name)
            return E_OUTOFMEMORY;
        name[0] = 0;
        stat->pwcsName = name;
    }
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = StreamSize();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE LComStream::Clone(IStream** clone)
{
    if (clone)
        *clone = nullptr;
    return E_NOTIMPL;
}
