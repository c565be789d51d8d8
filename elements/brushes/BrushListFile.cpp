#include "elements/brushes/BrushListFile.h"

#include "elements/brushes/CustomBrushStyleRecord.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/LFile.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/text/LFormat.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/brush/CustomBrushStyle.h"

#include <new>

void GetBrushListPath(wchar_t* out)
{
    wchar_t folder[MAX_PATH] = {};
    MakeUserDataSubfolder(folder, L"Brushes");
    FormatToBufferW(out, MAX_PATH, L"%s\\brush.qvb", folder);
}

int WriteBrushListFile(const wchar_t* path, LTaskContext* task, const CustomBrushStyle* list)
{
    LBuffer bytes;
    LMemoryWriteStream stream;
    stream.Attach(bytes);
    ChunkWriter writer;
    if (!writer.Begin(stream))
        return 2;
    writer.BeginContainer(kChunkBrushList);
    for (const CustomBrushStyle* style = list; style; style = style->next) {
        const int written = WriteCustomBrushStyleRecord(writer, task, *style);
        if (written != 0)
            return written;
        if (task && task->IsStopRequested())
            return 1;
    }
    writer.EndChunk();
    if (!writer.Finish())
        return 2;
    return SaveBufferToFile(path, bytes.data, static_cast<uint32_t>(bytes.size)) ? 0 : 2;
}

bool ReadBrushListFile(const wchar_t* path, CustomBrushStyle*& out)
{
    LFileReadStream input;
    if (!input.Open(path))
        return false;
    ChunkReader reader;
    ChunkCursor top;
    if (!reader.Open(input, kChunkStreamKindMemory))
        return false;
    CustomBrushStyle** tail = &out;
    while (*tail)
        tail = &(*tail)->next;
    CustomBrushStyle** const start = tail;
    if (!top.OpenTop(reader))
        return true;
    do {
        if (top.Current().tag != kChunkBrushList)
            continue;
        ChunkCursor brushes;
        if (!brushes.OpenChild(reader, top.Current()))
            continue;
        do {
            if (brushes.Current().tag != kChunkCustomBrushStyle)
                continue;
            auto* style = new (std::nothrow) CustomBrushStyle;
            if (!style)
                continue;
            if (!ReadCustomBrushStyleRecord(reader, brushes.Current(), *style)) {
                delete style;
                continue;
            }
            *tail = style;
            tail = &style->next;
        } while (brushes.Next());
    } while (top.Next());
    // A list cut short or damaged past a record's bounds reads as no list at all.
    if (!reader.CheckEnd()) {
        FreeBrushStampList(*start);
        *start = nullptr;
        return false;
    }
    return true;
}

bool MakeBrushThumbnail(const CustomBrushStyle& style, LImage& out)
{
    out.Free();
    LImage* stamp = style.GetTintedStamp();
    if (!stamp || !stamp->IsValid())
        return false;
    const int32_t width = stamp->format.width, height = stamp->format.height;
    const int32_t side = width > height ? width : height;
    out.Create(kPixelFormatBGRA32, side, side);
    if (!out.IsValid()) {
        out.Free();
        return false;
    }
    out.Fill(0xFFFFFFFFu);
    if (LImage::CopyRect(*stamp, out, (side - width) / 2, (side - height) / 2, 0, 0, width, height) != 0) {
        out.Free();
        return false;
    }
    // The stamp keeps its own alpha in the copy: shown over the white ground, opaque.
    for (int32_t y = 0; y < side; ++y) {
        uint8_t* p = out.GetPixels() + static_cast<size_t>(y) * out.rowStride0;
        for (int32_t x = 0; x < side; ++x, p += 4) {
            const uint32_t alpha = p[3];
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>((p[c] * alpha + 255 * (255 - alpha) + 127) / 255);
            p[3] = 255;
        }
    }
    return true;
}
