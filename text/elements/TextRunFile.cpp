#include "text/elements/TextRunFile.h"

#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "text/elements/TextRun.h"
#include "text/elements/TextStyleTags.h"

int WriteTextRunChunk(ChunkWriter& writer, LTaskContext* task, const TextRun& run, bool curved)
{
    writer.BeginContainer(kChunkTextRun);
    WriteTextStyleFlags(writer, run, RoundFontSize(run.fontSize));
    if (curved)
        writer.WriteFloat(kTagStrokeWidth, run.outlineWidth);
    writer.WriteString(kTagFaceName, run.faceName);
    WriteColourRecord(writer, run.colour.colour, run.colour.alpha);
    if (curved) {
        if (run.paint.IsGradient()) {
            writer.BeginContainer(kTagFillGradient);
            WriteGradientRecord(writer, *run.paint.gradient);
            writer.EndChunk();
        } else {
            const int status = WritePaintRecord(writer, task, run.paint);
            if (status != 0) {
                writer.EndChunk();
                return status;
            }
        }
    }
    WriteRectRecord(writer, run.layoutRect);
    writer.WriteString(kTagText, run.text.Text());
    writer.EndChunk();
    return 0;
}

int ReadTextRunChunk(ChunkReader& reader, ChunkHeader& header, LTaskContext* task, TextRun& run, bool curved)
{
    ChunkCursor cursor;
    if (!cursor.OpenChild(reader, header))
        return 0;
    do {
        ChunkHeader& chunk = cursor.Current();
        float value = 0.0f;
        switch (chunk.tag) {
        case kRecordColour:
            run.colour = ReadColourRecord(reader, chunk);
            break;
        case kRecordRect:
            run.layoutRect = ReadRectRecord(reader, chunk);
            break;
        case kTagStrokeWidth:
            if (curved && ReadBoundedFloat(chunk, value))
                run.outlineWidth = value;
            break;
        case kRecordPaint:
            if (curved)
                run.paint = ReadPaintRecord(reader, chunk);
            break;
        case kTagFillGradient:
            if (curved) {
                GradientStyle gradient;
                ReadGradientRecord(reader, chunk, gradient);
                run.paint = PaintValue::FromGradient(gradient);
            }
            break;
        default: // the style, the face and the text
            ReadTextStyleTag(chunk, run);
            break;
        }
        if (task && task->IsStopRequested())
            return 1;
    } while (cursor.Next());
    return 0;
}
