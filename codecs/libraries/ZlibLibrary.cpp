#include "codecs/libraries/ZlibLibrary.h"

#include <cstdlib>
#include <cstring>

#include "codecs/libraries/ComponentModule.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/threads/LTaskContext.h"

namespace {

const char* const kZlibNames[] = {"deflateInit_",  "deflate", "deflateEnd", "inflateInit_",
                                  "inflateInit2_", "inflate", "inflateEnd"};
constexpr int kZlibNameCount = 7;

// Grows the buffer by one step, keeping the written bytes; false (buffer unchanged) when refused. The
// block underneath (a runtime heap block, as LMalloc's are) doubles when the step does not fit, so a
// long stream is not copied once per step.
bool Grow(LBuffer& out, uint32_t& capacity)
{
    if (out.size > UINT32_MAX - kInflateStep)
        return false;
    const uint32_t needed = out.size + kInflateStep;
    if (needed > capacity) {
        uint32_t larger = capacity > UINT32_MAX / 2 ? UINT32_MAX : capacity * 2;
        if (larger < needed)
            larger = needed;
        void* block = realloc(out.data, larger);
        if (!block && larger > needed)
            block = realloc(out.data, larger = needed);
        if (!block)
            return false;
        out.data = static_cast<uint8_t*>(block);
        capacity = larger;
    }
    out.size = needed;
    return true;
}

// The largest block sized ahead from the input's length; output beyond it grows by doubling.
constexpr uint32_t kLargestFirstBlock = 256u * 1048576;

// Makes out one step long over a block able to hold more: the caller's own block when it holds at
// least one step (a buffer reused stream after stream keeps its memory, which is much faster to write
// than fresh pages), else a new one sized for four times the input (untouched room costs no page).
// capacity becomes the block's size; false (out empty) when no block of one step can be had.
bool StartOutput(LBuffer& out, uint32_t& capacity, uint32_t inputLength)
{
    if (out.data && out.size >= kInflateStep) {
        capacity = out.size;
        out.size = kInflateStep;
        return true;
    }
    uint64_t estimate = (uint64_t(inputLength) * 4 + kInflateStep - 1) / kInflateStep * kInflateStep;
    if (estimate > kLargestFirstBlock)
        estimate = kLargestFirstBlock;
    if (estimate < kInflateStep)
        estimate = kInflateStep;
    if (!out.Allocate(uint32_t(estimate)) && !out.Allocate(kInflateStep))
        return false;
    capacity = out.size;
    out.size = kInflateStep;
    return true;
}

uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

} // namespace

bool ZlibLibrary::Load()
{
    if (ready)
        return true;
    module = LoadComponentModule(kZlibComponent);
    FARPROC slots[kZlibNameCount];
    if (!module || !ResolveEntryPoints(module, kZlibNames, slots, kZlibNameCount)) {
        if (module)
            FreeLibrary(module);
        module = nullptr;
        return false;
    }
    deflateInit_ = EntryAs<decltype(deflateInit_)>(slots[0]);
    deflate = EntryAs<decltype(deflate)>(slots[1]);
    deflateEnd = EntryAs<decltype(deflateEnd)>(slots[2]);
    inflateInit_ = EntryAs<decltype(inflateInit_)>(slots[3]);
    inflateInit2_ = EntryAs<decltype(inflateInit2_)>(slots[4]);
    inflate = EntryAs<decltype(inflate)>(slots[5]);
    inflateEnd = EntryAs<decltype(inflateEnd)>(slots[6]);
    ready = true;
    return true;
}

void ZlibLibrary::Unload()
{
    if (!ready)
        return;
    FreeLibrary(module);
    module = nullptr;
    ready = false;
    deflateInit_ = nullptr;
    deflate = nullptr;
    deflateEnd = nullptr;
    inflateInit_ = nullptr;
    inflateInit2_ = nullptr;
    inflate = nullptr;
    inflateEnd = nullptr;
}

void InflateToBuffer(LBuffer& out, ZlibLibrary& library, int& result, LTaskContext& task, const uint8_t* input,
                     uint32_t& inputLength, bool tolerateChecksum)
{
    result = 2;
    uint32_t capacity = 0;
    if (!library.ready || !input || !inputLength || !StartOutput(out, capacity, inputLength)) {
        inputLength = 0;
        return;
    }
    z_stream stream;
    memset(&stream, 0, sizeof(stream));
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = inputLength;
    // The version and record size of the header this is compiled with (the DLL checks both).
    if (library.inflateInit_(&stream, ZLIB_VERSION, int(sizeof(z_stream))) != Z_OK) {
        inputLength = 0;
        return;
    }
    uint32_t written = 0;
    for (;;) {
        if (task.IsStopRequested()) {
            result = 1;
            break;
        }
        stream.next_out = out.data + written;
        stream.avail_out = out.size - written;
        int code = library.inflate(&stream, Z_FINISH);
        written = out.size - stream.avail_out;
        if (code == Z_STREAM_END) {
            result = 0;
            break;
        }
        if (code == Z_BUF_ERROR) {
            // No room: grow and go on. Room left means the input ran out before the stream ended.
            if (stream.avail_out != 0 || !Grow(out, capacity))
                break;
            continue;
        }
        if (code == Z_DATA_ERROR) {
            // A complete stream whose stored checksum alone is wrong: the inflater says so, so damaged
            // data that merely used up the input is not taken for a good stream.
            if (tolerateChecksum && inputLength > 3 && stream.avail_in == 0 && stream.msg &&
                strcmp(stream.msg, "incorrect data check") == 0 &&
                ReadBigEndian32(input + inputLength - 4) != uint32_t(stream.adler))
                result = 0;
            break;
        }
        if (code != Z_OK)
            break;
        if (stream.avail_out != 0)
            break; // no progress possible without more room or input
    }
    library.inflateEnd(&stream);
    if (result == 0) {
        // A block sized ahead far beyond the output gives its unused tail back (in place).
        const uint32_t keep = written > kInflateStep ? written : kInflateStep;
        if (capacity - keep > capacity / 4) {
            if (void* block = realloc(out.data, keep))
                out.data = static_cast<uint8_t*>(block);
        }
        out.size = written;
        inputLength = uint32_t(stream.total_in);
    } else {
        inputLength = 0;
    }
}
