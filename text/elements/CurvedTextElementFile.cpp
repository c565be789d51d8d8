// The curved text element's record in a project file: the freehand base's chunk 2023 (baseline, name,
// visibility, group, glows, erase strokes), the effects, the rotation and the runs.
#include "text/elements/CurvedTextElement.h"

#include "document/bases/ElementChunk.h"
#include "document/records/PropertyRecords.h"
#include "elements/ElementRecordTags.h"
#include "elements/freehand/FreehandRecordFile.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "text/elements/TextRecordTags.h"
#include "text/elements/TextRunFile.h"

#include <new>

int CurvedTextElement::Save(int* status, LTaskContext* task, ChunkWriter& writer)
{
    int local = 0;
    int* result = status ? status : &local;
    const CurvedTextProperties record = GetProperties();
    const int freehand = WriteFreehandChunk(writer, task, *this, record);
    if (freehand != 0)
        return *result = freehand;
    if (record.shadow)
        WriteShadowRecord(writer, *record.shadow);
    if (record.HasValue())
        WriteBevelSizeRecord(writer, record.Get());
    if (rotationEnabled)
        writer.WriteFloat(kTagRotation, record.rotation);
    for (const TextRun* run = record.runs; run; run = run->next) {
        const int written = WriteTextRunChunk(writer, task, *run, true);
        if (written != 0)
            return *result = written;
    }
    return *result = 0;
}

int CurvedTextElement::Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header)
{
    int local = 0;
    int* result = status ? status : &local;
    const CurvedTextProperties old = GetProperties();
    CurvedTextProperties record;
    const int read = ReadElementChunk(*this, task, reader, header, nullptr, [&](ChunkHeader& chunk) {
        float value = 0.0f;
        if (ReadShadowOrBevelRecord(reader, chunk, record, record))
            return true;
        switch (chunk.tag) {
        case kChunkFreehand: {
            // The freehand part is read into the record as it stands so far.
            if (ReadFreehandChunk(reader, chunk, task, *this, record) != 0)
                return true;
            record.RelayoutGlyphs();
            return true;
        }
        case kTagRotation:
            if (rotationEnabled && ReadBoundedFloat(chunk, value))
                record.rotation = value;
            return true;
        case kChunkTextRun:
        case kChunkTextRunOld: {
            auto* run = new (std::nothrow) TextRun();
            if (!run)
                return true;
            if (ReadTextRunChunk(reader, chunk, task, *run, true) != 0) {
                delete run;
                return true;
            }
            AppendTextRun(record.runs, run);
            record.RelayoutGlyphs();
            return true;
        }
        default:
            return false;
        }
    });
    if (read != 0) {
        SetProperties(old, false, nullptr);
        return *result = read;
    }
    SetProperties(record, false, nullptr);
    return *result = 0;
}
