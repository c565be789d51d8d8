// LComStream: the common part of the program's COM streams over files and memory.
//
// The streams implement IStream so that GDI+ and other COM users can read and write them, and the
// program's own code drives the same objects through fast non-virtual helpers of each class.
// A stream is reference-counted with interlocked operations and starts with a count of 1, owned by
// its creator; the last Release deletes it.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <cstdint>

class LComStream : public IStream {
public:
    LComStream() = default;
    LComStream(const LComStream&) = delete;
    LComStream& operator=(const LComStream&) = delete;

    // IUnknown, ISequentialStream and IStream answer with this object; anything else is refused.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // Reading streams refuse Write, writing streams refuse Read and CopyTo (E_NOTIMPL).
    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* read) override;
    HRESULT STDMETHODCALLTYPE Write(const void* data, ULONG count, ULONG* written) override;
    // SET, CUR and END move relative to 0, the position and the size; any other origin moves to 0. A
    // target before the start of the stream counts as 0. Always S_OK.
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER offset, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
    // Copies through Read in pieces of at most 8,192 bytes; S_FALSE when a read brings nothing or the
    // target takes fewer bytes than given (or is null).
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override;
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Revert() override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    // Type STGTY_STREAM and the stream's size; an empty name (allocated with CoTaskMemAlloc) unless
    // STATFLAG_NONAME is given.
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override;

    virtual ~LComStream() = default;

    LONG ReferenceCount() const { return m_referenceCount; }

protected:
    // The size reported by Stat and used by Seek with STREAM_SEEK_END.
    virtual uint64_t StreamSize() = 0;
    virtual uint64_t StreamPosition() = 0;
    // Moves to an absolute position (each class applies its own limits).
    virtual void MoveTo(uint64_t position) = 0;

private:
    alignas(4) volatile LONG m_referenceCount = 1;
};
