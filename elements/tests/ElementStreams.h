// Element records in chunk streams for tests: streams built byte by byte, and an element saved into
// one container chunk and loaded back from a file.
#pragma once

#include "document/bases/Element.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/ChunkFormat.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"

#include "testsupport/TempFilePath.h"

#include <cstring>
#include <string>

namespace element_streams {

// The container an element's values are written into, as a layer would open it.
constexpr uint16_t kElementChunk = 3;

inline std::string LE16(uint16_t v)
{
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
inline std::string LE32(uint32_t v)
{
    return LE16(static_cast<uint16_t>(v)) + LE16(static_cast<uint16_t>(v >> 16));
}
inline std::string Chunk(uint16_t tag, uint16_t type, const std::string& payload)
{
    return LE16(tag) + LE16(type) + LE32(static_cast<uint32_t>(payload.size())) + LE32(0) + payload;
}
inline std::string Int(uint16_t tag, int32_t value)
{
    return Chunk(tag, kChunkInt32, LE32(static_cast<uint32_t>(value)));
}
inline std::string Float(uint16_t tag, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return Chunk(tag, kChunkFloat, LE32(bits));
}
inline std::string Container(uint16_t tag, const std::string& payload)
{
    return Chunk(tag, kChunkContainer, payload);
}
inline std::string Point(float x, float y)
{
    return Container(9, Float(1010, x) + Float(1011, y));
}
// A memory-kind stream whose root holds the element chunk with these values.
inline std::string ElementStream(const std::string& values)
{
    return std::string("lsdf") + LE16(1) + LE32(kChunkStreamKindMemory) + LE16(0) +
           Container(0, Container(kElementChunk, values)) + "lsdf";
}

// The stream of the element saved into the element chunk; status gets Save's result.
inline std::string SaveElement(Element& element, int* status = nullptr, LTaskContext* task = nullptr)
{
    LBuffer buffer;
    LMemoryWriteStream output;
    output.Attach(buffer);
    ChunkWriter writer;
    writer.Begin(output);
    writer.BeginContainer(kElementChunk);
    int result = -1;
    element.Save(&result, task, writer);
    writer.EndChunk();
    writer.Finish();
    if (status)
        *status = result;
    return std::string(reinterpret_cast<const char*>(buffer.data), buffer.size);
}

// Loads the first chunk of the stream's root into the element; -1 when the stream cannot be opened.
inline int LoadElement(Element& element, const std::string& stream, LTaskContext* task = nullptr)
{
    TempFilePath file;
    file.Write(stream);
    LFileReadStream input;
    if (!input.Open(file.c_str()))
        return -1;
    ChunkReader reader;
    ChunkCursor cursor;
    if (!reader.Open(input, kChunkStreamKindMemory) || !cursor.OpenTop(reader))
        return -1;
    int status = -1;
    element.Load(&status, task, reader, cursor.Current());
    return status;
}

} // namespace element_streams
