// The "libpgf3" component's interface, shared by the component (shim/) and the program's binding
// (PgfLibrary): the stream the program hands in, the progress callback and the five entry points.
//
// The program's stream object is passed across the DLL boundary as a PgfStreamAdapter; the component
// wraps it in libpgf's own stream class, so only this class's virtual layout is shared. Pixels are
// rows top down, 24-bit B, G, R or 32-bit B, G, R, A, each row (bits x width / 8) rounded up to a
// multiple of 4 bytes, as LImage lays them out; kPgfPixelLayout names that layout in the calls.
#pragma once

#include <windows.h>

#include <cstdint>

class PgfStreamAdapter {
public:
    virtual ~PgfStreamAdapter() = default;
    // count: bytes to write or read in, bytes written or read out.
    virtual void Write(int* count, void* buffer) = 0;
    virtual void Read(int* count, void* buffer) = 0;
    // mode 0 from the start, 1 from the current position, 2 back from the end.
    virtual void SetPos(short mode, int64_t offset) = 0;
    virtual uint64_t GetPos() const = 0;
    virtual bool IsValid() const = 0;
};

// Called with the fraction done; true asks the component to stop (only where escape is allowed).
using PgfProgressCallback = bool (*)(double fraction, bool escapeAllowed, void* context);

constexpr int32_t kPgfPixelLayout = 1;
constexpr int32_t kPgfStatusDone = 0;
constexpr int32_t kPgfStatusStopped = 0x20000003;      // the callback asked to stop
constexpr int32_t kPgfStatusNoMemory = 0x20000001;     // an allocation failed
constexpr int32_t kPgfStatusCannotRead = 0x20000005;   // not a PGF image the component can read
constexpr int32_t kPgfStatusBadArguments = 0x2000000B; // a null or out-of-range argument

// Entry points (stdcall: on 32-bit Windows their names are decorated, "_Load@4" and so on).
using PgfLoadFunction = void*(WINAPI*)(PgfStreamAdapter* stream);
using PgfGetImageSizeFunction = void(WINAPI*)(void* handle, int32_t* width, int32_t* height, uint8_t* hasAlpha);
using PgfGetImageFunction = int32_t(WINAPI*)(void* handle, uint8_t* pixels, int32_t layout,
                                             PgfProgressCallback callback, void* context);
using PgfSaveFunction = int32_t(WINAPI*)(PgfStreamAdapter* stream, const uint8_t* pixels, uint8_t hasAlpha,
                                         int32_t layout, int32_t width, int32_t height, uint8_t quality,
                                         PgfProgressCallback callback, void* context);
using PgfCloseFunction = void(WINAPI*)(void* handle);
