// The zlib binding: Debian's zlib DLL of the install-on-demand component "zlib1v3", loaded at run time,
// and the inflate loop built on it.
#pragma once

#include <windows.h>
#include <zlib.h>

#include <cstdint>

class LBuffer;
class LTaskContext;

constexpr wchar_t kZlibComponent[] = L"zlib1v3";

class ZlibLibrary {
public:
    ~ZlibLibrary() { Unload(); }

    // Loads the component and resolves the seven entry points; ready only when all are found (the
    // module is freed otherwise). A ready library stays as it is.
    bool Load();
    // Frees the module of a ready library; the entry points are cleared.
    void Unload();

    bool ready = false;
    HMODULE module = nullptr;
    decltype(&::deflateInit_) deflateInit_ = nullptr;
    decltype(&::deflate) deflate = nullptr;
    decltype(&::deflateEnd) deflateEnd = nullptr;
    decltype(&::inflateInit_) inflateInit_ = nullptr;
    decltype(&::inflateInit2_) inflateInit2_ = nullptr;
    decltype(&::inflate) inflate = nullptr;
    decltype(&::inflateEnd) inflateEnd = nullptr;
};

// Output grows in steps of this size.
constexpr uint32_t kInflateStep = 1048576;

// Inflates a zlib stream into out, which grows by kInflateStep while the inflater runs out of room.
// result: 0 done (out.size is the output length, inputLength the input bytes used), 1 stopped, 2 failed
// (a library not ready, no input, damaged or truncated data, no memory); on 1 and 2 inputLength
// becomes 0. With tolerateChecksum, a stream that used all of the input and fails only because its
// last four bytes differ from the Adler-32 of the output (the inflater's "incorrect data check")
// counts as done.
void InflateToBuffer(LBuffer& out, ZlibLibrary& library, int& result, LTaskContext& task, const uint8_t* input,
                     uint32_t& inputLength, bool tolerateChecksum);
