#include "editor/clipboard/ClipboardStreams.h"

#include "document/bases/Element.h"
#include "document/project/Layer.h"
#include "document/project/ProjectFileTags.h"
#include "document/records/PropertyRecords.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/TaskResult.h"

namespace {

// Passes over the chunks after the current top one and checks the closing "lsdf".
bool ReachedEnd(ChunkReader& reader, ChunkCursor& top)
{
    while (top.Next()) {
    }
    return reader.IsGood() && reader.CheckEnd();
}

} // namespace

void DeleteElementChain(Element* chain)
{
    while (chain) {
        Element* next = chain->next;
        chain->next = nullptr;
        delete chain;
        chain = next;
    }
}

bool WriteElementClipboardStream(Element* const* elements, uint32_t count, LBuffer& output)
{
    output.Free();
    LMemoryWriteStream stream;
    stream.Attach(output);
    ChunkWriter writer;
    if (!writer.Begin(stream) || !writer.BeginContainer(kClipboardElementsChunk))
        return false;
    LNullTaskContext task;
    for (uint32_t i = 0; i < count; ++i) {
        if (elements[i] && WriteElementChunk(writer, *elements[i], &task) != kTaskDone)
            return false;
    }
    return writer.EndChunk() && writer.Finish();
}

Element* ReadElementClipboardStream(const uint8_t* bytes, uint64_t size)
{
    ChunkReader reader;
    ChunkCursor top;
    if (!reader.Open(bytes, size, 21) || !top.OpenTop(reader))
        return nullptr;
    ChunkHeader& header = top.Current();
    if (header.tag != kClipboardElementsChunk || header.valueType != kChunkContainer)
        return nullptr;
    Element* chain = nullptr;
    LNullTaskContext task;
    // Each element needs at least its two chunk headers, so the count stays bounded by the bytes.
    ChunkCursor cursor;
    for (bool more = cursor.OpenChild(reader, header); more; more = cursor.Next()) {
        ChunkHeader& chunk = cursor.Current();
        if (chunk.tag != kChunkElement)
            continue;
        ChunkHeader rest;
        Element* element = chunk.valueType == kChunkContainer ? CreateElementFromChunk(reader, chunk, rest) : nullptr;
        int status = kTaskFailed;
        if (element)
            element->Load(&status, &task, reader, rest);
        if (!element || status != kTaskDone || !reader.IsGood()) {
            delete element;
            DeleteElementChain(chain);
            return nullptr;
        }
        element->next = chain;
        chain = element;
    }
    // A stream that broke off anywhere, up to its closing "lsdf", gives nothing.
    if (!ReachedEnd(reader, top)) {
        DeleteElementChain(chain);
        return nullptr;
    }
    return chain;
}

bool WriteEffectsClipboardStream(const ElementEffects& effects, LBuffer& output)
{
    output.Free();
    LMemoryWriteStream stream;
    stream.Attach(output);
    ChunkWriter writer;
    if (!writer.Begin(stream) || !writer.BeginContainer(kClipboardEffectsChunk))
        return false;
    if (effects.bevel.HasValue())
        WriteBevelSizeRecord(writer, effects.bevel.Get());
    if (effects.shadow.shadow)
        WriteShadowRecord(writer, *effects.shadow.shadow);
    if (effects.glows.first)
        WriteGlowRecord(writer, *effects.glows.first, true);
    if (effects.glows.second)
        WriteGlowRecord(writer, *effects.glows.second, false);
    return writer.EndChunk() && writer.Finish();
}

bool ReadEffectsClipboardStream(const uint8_t* bytes, uint64_t size, ElementEffects& effects)
{
    ChunkReader reader;
    ChunkCursor top;
    if (!reader.Open(bytes, size, 21) || !top.OpenTop(reader))
        return false;
    ChunkHeader& header = top.Current();
    if (header.tag != kClipboardEffectsChunk || header.valueType != kChunkContainer)
        return false;
    ElementEffects read;
    ChunkCursor cursor;
    for (bool more = cursor.OpenChild(reader, header); more; more = cursor.Next()) {
        ChunkHeader& chunk = cursor.Current();
        if (chunk.valueType != kChunkContainer)
            continue;
        if (ReadShadowOrBevelRecord(reader, chunk, read.shadow, read.bevel))
            continue;
        if (chunk.tag == kRecordInnerGlow || chunk.tag == kRecordOuterGlow) {
            GlowStyle glow;
            ReadGlowRecord(reader, chunk, glow);
            if (chunk.tag == kRecordInnerGlow)
                read.glows.SetFirst(&glow);
            else
                read.glows.SetSecond(&glow);
        }
    }
    if (!ReachedEnd(reader, top))
        return false;
    effects = read;
    return true;
}
