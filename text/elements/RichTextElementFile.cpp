// The rich text element's record in a project file.
#include "text/elements/RichTextElement.h"

#include "document/bases/ElementChunk.h"
#include "foundation/settings/ProductFeatures.h"
#include "text/elements/TextRunFile.h"
#include "text/elements/TextStyleTags.h"

#include <new>

int RichTextElement::Save(int* status, LTaskContext* task, ChunkWriter& writer)
{
    int local = 0;
    int* result = status ? status : &local;
    const RichTextProperties record = GetProperties();
    WriteCommonTags(writer);
    WriteTextBoxTags(writer, record);
    if (record.shadow)
        WriteShadowRecord(writer, *record.shadow);
    if (record.HasValue())
        WriteBevelSizeRecord(writer, record.Get());
    const int strokes = record.EraseMaskList::Write(writer, task);
    if (strokes != 0)
        return *result = strokes;
    for (const TextRun* run = record.runs; run; run = run->next)
        WriteTextRunChunk(writer, task, *run, false);
    if (task && task->IsStopRequested())
        return *result = 1;
    if (IsFeatureTextspacingOn()) {
        for (const SpacingAdjustment* node = record.spacingAdjustments; node;
             node = static_cast<const SpacingAdjustment*>(node->next)) {
            writer.BeginContainer(kChunkSpacing);
            writer.WriteInt32(kTagSpacingKind, node->kind);
            writer.WriteInt32(kTagSpacingValue, node->value);
            writer.WriteInt32(kTagSpacingStart, static_cast<int32_t>(node->start));
            writer.WriteInt32(kTagSpacingEnd, static_cast<int32_t>(node->end));
            writer.EndChunk();
            if (task && task->IsStopRequested())
                return *result = 1;
        }
    }
    return *result = 0;
}

namespace {

// Chunk 34: every child read as a whole number; a node read from a file starts with kind -1.
void ReadSpacingChunk(ChunkReader& reader, ChunkHeader& header, SpacingAdjustment*& list)
{
    int32_t values[4] = {-1, 0, 0, 0};
    ChunkCursor cursor;
    if (cursor.OpenChild(reader, header)) {
        do {
            ChunkHeader& chunk = cursor.Current();
            int32_t number = 0;
            if (chunk.tag >= kTagSpacingKind && chunk.tag <= kTagSpacingEnd && chunk.ReadInt(number))
                values[chunk.tag - kTagSpacingKind] = number;
        } while (cursor.Next());
    }
    AppendSpacingAdjustment(list, values[0], values[1], static_cast<uint32_t>(values[2] < 0 ? 0 : values[2]),
                            static_cast<uint32_t>(values[3] < 0 ? 0 : values[3]));
}

} // namespace

int RichTextElement::Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header)
{
    int local = 0;
    int* result = status ? status : &local;
    RichTextProperties record = GetProperties();
    uint8_t aware = spacingAware;
    wchar_t readName[kElementNameSize] = {};
    bool named = false;
    const int read = ReadElementChunk(*this, task, reader, header, nullptr, [&](ChunkHeader& chunk) {
        float value = 0.0f;
        // The line spacing's presence marks the text as spacing-aware.
        if (chunk.tag == kTagLineSpacing)
            aware = 1;
        if (ReadShadowOrBevelRecord(reader, chunk, record, record) || ReadTextBoxTag(chunk, record))
            return true;
        switch (chunk.tag) {
        case kTagElementName:
            if (chunk.ReadStringToBuffer(readName))
                named = true;
            return true;
        case kRecordRect:
            record.SetBounds(ReadRectRecord(reader, chunk));
            return true;
        case kTagRotation:
            if (ReadBoundedFloat(chunk, value))
                record.SetRotation(value);
            return true;
        case kChunkEraseStrokes:
            record.EraseMaskList::Read(reader, chunk);
            return true;
        case kChunkTextRun:
        case kChunkTextRunOld: {
            auto* run = new (std::nothrow) TextRun();
            if (!run)
                return true;
            if (ReadTextRunChunk(reader, chunk, task, *run, false) != 0) {
                delete run;
                return true;
            }
            record.AppendRun(run);
            return true;
        }
        case kChunkSpacing:
            ReadSpacingChunk(reader, chunk, record.spacingAdjustments);
            return true;
        default:
            return false;
        }
    });
    if (read != 0)
        return *result = read;
    if (named) {
        SetName(readName);
        customName = true;
    }
    spacingAware = aware;
    SetProperties(record, false, nullptr);
    return *result = 0;
}
