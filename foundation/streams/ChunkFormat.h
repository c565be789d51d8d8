// Constants of the tagged-chunk stream, the program's one binary record format.
//
// A stream is a 12-byte header ("lsdf", 16-bit version 1, 32-bit stream kind, 16-bit revision), one
// root chunk (tag 0, container) and the 4 bytes "lsdf" again. Each chunk is a 16-bit tag, a 16-bit
// value type and a 64-bit payload length (the 12 header bytes not counted), then the payload. All
// integers are little-endian, with no alignment or padding.
#pragma once

#include <cstdint>

enum ChunkValueType : uint16_t {
    kChunkContainer = 0, // a sequence of chunks
    kChunkBool = 1,      // one byte, any non-zero value reads as true
    kChunkInt32 = 2,
    kChunkInt64 = 3,
    kChunkFloat = 4,
    kChunkUtf8 = 6, // UTF-8 text and one zero byte, counted in the length
    kChunkBytes = 7,
};

// Stream kinds and revisions: streams built in memory (projects, brush lists, element records) and
// the streams written straight to a file (the denoiser model).
constexpr uint32_t kChunkStreamKindMemory = 21;
constexpr uint16_t kChunkRevisionMemory = 0;
constexpr uint32_t kChunkStreamKindFile = 45;
constexpr uint16_t kChunkRevisionFile = 1;

constexpr uint16_t kChunkStreamVersion = 1;
constexpr uint32_t kChunkStreamHeaderSize = 12;
constexpr uint32_t kChunkHeaderSize = 12;
constexpr char kChunkStreamMagic[4] = {'l', 's', 'd', 'f'};

// Longest text payload a reader takes into memory; a longer one is refused, never allocated.
constexpr uint32_t kMaxChunkTextBytes = 16u * 1024 * 1024;
