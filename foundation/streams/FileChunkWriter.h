// FileChunkWriter: writes a tagged-chunk stream of the file form (kind 45, revision 1) straight to a
// file, on ChunkWriter. Child chunks may be queued on the writer and written when their parent closes
// (EndChunkWithQueued) or when a chunk of a deeper level begins. Every operation does nothing once the
// writer's good flag is clear; Finish then reports the failure and the caller discards the file.
#pragma once

#include "foundation/streams/ChunkWriter.h"
#include "foundation/streams/LFileWriteStream.h"

#include <cstdint>

class FileChunkWriter {
public:
    FileChunkWriter() = default;
    FileChunkWriter(const FileChunkWriter&) = delete;
    FileChunkWriter& operator=(const FileChunkWriter&) = delete;

    // Creates or truncates the file, writes the stream header and opens the root chunk.
    bool Begin(const wchar_t* path);
    // Opens a chunk; a level other than -1 first writes the queued chunks of a lower level.
    bool BeginChunk(uint16_t tag, uint16_t valueType, int32_t level = -1);
    // Payload bytes of the chunk opened last.
    bool WriteBytes(const void* data, uint32_t size);
    // A whole chunk of value type 4.
    bool WriteFloat(uint16_t tag, float value);
    // Opens the raw float block of a filter's weights (tag 1006, value type 7); the caller writes the
    // weights with WriteBytes and closes it with EndChunk.
    bool BeginWeightBlock();
    bool EndChunk();
    // Writes the queued chunks into the innermost chunk, then closes it.
    bool EndChunkWithQueued();
    // Queues a whole chunk (a copy of its payload) for the level given.
    bool WriteQueuedChunk(uint16_t tag, uint16_t valueType, const void* data, uint32_t size, int32_t level);
    // Closes the root, writes the trailer and closes the file. False when anything failed.
    bool Finish();

    bool IsGood() const { return m_good && m_writer.IsGood(); }

private:
    bool WriteQueued(int32_t belowLevel);

    LFileWriteStream m_file;
    ChunkWriter m_writer;
    PreparedChunkQueue m_queue; // order holds the level
    bool m_good = false;
};

// The tags of the denoiser model file.
constexpr uint16_t kModelTagLayer = 2000;
constexpr uint16_t kModelTagFilter = 2001;
constexpr uint16_t kModelTagWeights = 1006;
constexpr uint16_t kModelTagBias = 1007;
constexpr uint16_t kModelTagMean = 1101;
constexpr uint16_t kModelTagVariance = 1102;
constexpr uint16_t kModelTagScale = 1103;
constexpr uint16_t kModelTagShift = 1104;
