#include "text/elements/TextRunFile.h"

#include "document/records/PropertyRecords.h"
#include "elements/ElementRecordTags.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "text/elements/TextRecordTags.h"
#include "text/elements/TextRun.h"

namespace {

constexpr int32_t kMaxRunFontSize = 32767;

} // namespace

int WriteTextRunChunk(ChunkWriter& writer, LTaskContext* task, const TextRun& run, bool curved)
{
    writer.BeginContainer(kChunkTextRun);
    writer.WriteBool(kTagBold, run.bold != 0);
    writer.WriteBool(kTagItalic, run.italic != 0);
    writer.WriteBool(kTagUnderline, run.underline != 0);
    writer.WriteInt32(kTagFontSize, RoundFontSize(run.fontSize));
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
        bool flag = false;
        int32_t number = 0;
        float value = 0.0f;
        switch (chunk.tag) {
        case kTagBold:
            if (chunk.ReadBool(flag))
                run.bold = flag ? 1 : 0;
            break;
        case kTagItalic:
            if (chunk.ReadBool(flag))
                run.italic = flag ? 1 : 0;
            break;
        case kTagUnderline:
            if (chunk.ReadBool(flag))
                run.underline = flag ? 1 : 0;
            break;
        case kTagFontSize:
            // Sizes beyond what any font can be drawn at come only from damaged files.
            if (chunk.ReadInt(number))
                run.fontSize = static_cast<float>(number < 0 ? 0 : number > kMaxRunFontSize ? kMaxRunFontSize : number);
            break;
        case kTagFaceName:
            chunk.ReadStringToBuffer(run.faceName);
            break;
        case kTagText:
            if (!chunk.ReadString(run.text))
                run.text.Assign(L"");
            break;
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
        default:
            break;
        }
        if (task && task->IsStopRequested())
            return 1;
    } while (cursor.Next());
    return 0;
}
