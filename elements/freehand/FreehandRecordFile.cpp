#include "elements/freehand/FreehandRecordFile.h"

#include "document/bases/Element.h"
#include "document/bases/ElementChunk.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/records/PropertyRecords.h"
#include "elements/freehand/FreehandProperties.h"
#include "foundation/memory/LArray.h"
#include "foundation/memory/LMemory.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"

#include <new>

namespace {

enum : uint16_t {
    kChunkPath = 12,
    kChunkOldAnchors = 13,
    kChunkOldSegments = 14,
    kChunkAnchors = 16,
    kChunkPressure = 35,
    kTagPressureCount = 36,
    kTagPressureSample = 37,
    kTagPressureMaximum = 38,
    kTagReferenceWidth = 1000,
    kTagReferenceHeight = 1001,
    kTagAnchorKind = 2082,
    kTagSmoothing = 2026,
    kTagSeed = 2097,
    kTagFlipHorizontal = 2098,
    kTagFlipVertical = 2099,
};

// Samples are asked about a stop after every this many.
constexpr uint32_t kSamplesPerStopCheck = 40;

bool Stopped(LTaskContext* task)
{
    return task && task->IsStopRequested();
}

void WritePath(ChunkWriter& writer, LTaskContext* task, const EditablePath& path, int& status)
{
    writer.BeginContainer(kChunkPath);
    writer.WriteInt32(kTagReferenceWidth, static_cast<int32_t>(path.referenceWidth));
    writer.WriteInt32(kTagReferenceHeight, static_cast<int32_t>(path.referenceHeight));
    writer.BeginContainer(kChunkAnchors);
    for (PathPoint* p = path.First(); p; p = p->Next()) {
        WritePointRecord(writer, p->position.x, p->position.y);
        WritePointRecord(writer, p->incoming.x, p->incoming.y);
        WritePointRecord(writer, p->outgoing.x, p->outgoing.y);
        writer.WriteBool(kTagAnchorKind, p->kind != 0);
        if (Stopped(task)) {
            writer.EndChunk();
            writer.EndChunk();
            status = 1;
            return;
        }
    }
    writer.EndChunk();
    if (const PressureSamples* pressure = path.pressure) {
        writer.BeginContainer(kChunkPressure);
        writer.WriteInt32(kTagPressureCount, static_cast<int32_t>(pressure->count));
        writer.WriteInt32(kTagPressureMaximum, pressure->maximum);
        for (uint32_t i = 0; i < pressure->count; ++i)
            writer.WriteInt64(kTagPressureSample, pressure->values[i]);
        writer.EndChunk();
    }
    writer.EndChunk();
}

// Collects the anchors of chunk 16 (three points per anchor, then its kind) or of the older chunk 13
// (one point per anchor) into the list.
void ReadAnchors(ChunkReader& reader, ChunkHeader& header, bool oldForm, LList& anchors)
{
    ChunkCursor cursor;
    if (!cursor.OpenChild(reader, header))
        return;
    uint32_t pointsOfLast = 3; // the points the last anchor has: a new point starts an anchor at 3
    do {
        ChunkHeader& chunk = cursor.Current();
        if (chunk.tag == kRecordPoint) {
            const LPointF point = ReadPointRecord(reader, chunk);
            if (oldForm || pointsOfLast >= 3) {
                PathPoint* anchor = PathPoint::NewAt(point);
                if (!anchor)
                    return;
                anchors.Append(anchor);
                pointsOfLast = oldForm ? 3 : 1;
            } else {
                auto* last = static_cast<PathPoint*>(anchors.tail);
                (pointsOfLast == 1 ? last->incoming : last->outgoing) = point;
                ++pointsOfLast;
            }
        } else if (chunk.tag == kTagAnchorKind && !oldForm && anchors.tail) {
            uint8_t kind = 0;
            if (chunk.ReadBytes(&kind, 1))
                static_cast<PathPoint*>(anchors.tail)->kind = kind;
        }
    } while (cursor.Next());
}

void ReadPath(ChunkReader& reader, ChunkHeader& header, LTaskContext* task, FreehandProperties& record)
{
    ChunkCursor cursor;
    LList anchors;
    int32_t width = 0, height = 0;
    EditablePath samples(0, 0); // holds the pressure record read, if any
    if (cursor.OpenChild(reader, header)) {
        do {
            ChunkHeader& chunk = cursor.Current();
            switch (chunk.tag) {
            case kTagReferenceWidth:
                if (!chunk.ReadInt(width))
                    width = 0;
                break;
            case kTagReferenceHeight:
                if (!chunk.ReadInt(height))
                    height = 0;
                break;
            case kChunkAnchors:
            case kChunkOldAnchors:
                anchors.FreeAll();
                ReadAnchors(reader, chunk, chunk.tag == kChunkOldAnchors, anchors);
                break;
            case kChunkPressure:
                ReadPressureSamples(reader, chunk, task, samples);
                break;
            default:
                break;
            }
        } while (cursor.Next());
    }
    auto* path = new (std::nothrow) EditablePath(static_cast<uint32_t>(width > 0 ? width : 0),
                                                 static_cast<uint32_t>(height > 0 ? height : 0), &anchors);
    anchors.FreeAll();
    if (!path)
        return;
    path->pressure = samples.pressure;
    samples.pressure = nullptr;
    if (!record.input)
        record.input = new (std::nothrow) EditablePath(*path);
    delete record.smoothed;
    record.smoothed = path;
}

// The older chunk 14: point chunks of doubles, four to a cubic in power form.
void ReadOldSegments(ChunkReader& reader, ChunkHeader& header, FreehandProperties& record)
{
    ChunkCursor cursor;
    if (!cursor.OpenChild(reader, header))
        return;
    LList segments;
    LPointF group[4];
    uint32_t filled = 0;
    do {
        ChunkHeader& chunk = cursor.Current();
        if (chunk.tag != kRecordPoint)
            continue;
        group[filled++] = ReadDoublePointRecord(reader, chunk);
        if (filled < 4)
            continue;
        filled = 0;
        auto* segment = static_cast<PowerSegment*>(LMalloc(sizeof(PowerSegment)));
        if (!segment)
            break;
        const double pairs[4][2] = {
                {group[0].x, group[0].y}, {group[1].x, group[1].y}, {group[2].x, group[2].y}, {group[3].x, group[3].y}};
        segment->InitFromPairs(pairs);
        segments.Append(segment);
    } while (cursor.Next());
    if (record.smoothed)
        record.smoothed->SetFromPolynomialSegments(static_cast<PowerSegment*>(segments.head));
    segments.FreeAll();
}

} // namespace

int WriteFreehandChunk(ChunkWriter& writer, LTaskContext* task, const Element& element,
                       const FreehandProperties& record)
{
    writer.BeginContainer(kChunkFreehand);
    writer.WriteString(kTagElementName, element.name);
    writer.WriteBool(kTagElementVisible, element.visible);
    writer.WriteInt32(kTagSeed, static_cast<int32_t>(record.seed));
    writer.WriteInt32(kTagElementGroupId, element.GetGroupId());
    writer.WriteFloat(kTagSmoothing, record.smoothing);
    const int strokes = record.EraseMaskList::Write(writer, task);
    if (strokes != 0) {
        writer.EndChunk();
        return strokes;
    }
    if (record.smoothed) {
        int status = 0;
        WritePath(writer, task, *record.smoothed, status);
        if (status != 0) {
            writer.EndChunk();
            return status;
        }
    }
    if (record.first)
        WriteGlowRecord(writer, *record.first, true);
    if (record.second)
        WriteGlowRecord(writer, *record.second, false);
    writer.WriteBool(kTagFlipHorizontal, record.flippedHorizontally != 0);
    writer.WriteBool(kTagFlipVertical, record.flippedVertically != 0);
    writer.EndChunk();
    return 0;
}

int ReadFreehandChunk(ChunkReader& reader, ChunkHeader& header, LTaskContext* task, Element& element,
                      FreehandProperties& record)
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
        case kTagElementName:
            if (!element.ReadCommonTag(reader, chunk, nullptr) || chunk.payloadLength == 0)
                element.SetName(L"");
            break;
        case kTagElementVisible:
            element.visible = !chunk.ReadBool(flag) || flag;
            break;
        case kTagElementGroupId:
            element.fileGroupId = chunk.ReadInt(number) ? number : 0;
            break;
        case kTagSeed:
            record.seed = chunk.ReadInt(number) ? static_cast<uint32_t>(number) : 0;
            break;
        case kTagSmoothing:
            record.smoothing = ReadBoundedFloat(chunk, value) ? value : 0.0f;
            break;
        case kChunkEraseStrokes:
            record.EraseMaskList::Read(reader, chunk);
            break;
        case kChunkPath:
            ReadPath(reader, chunk, task, record);
            break;
        case kChunkOldSegments:
            ReadOldSegments(reader, chunk, record);
            break;
        case kRecordInnerGlow:
        case kRecordOuterGlow: {
            GlowStyle glow;
            ReadGlowRecord(reader, chunk, glow);
            if (chunk.tag == kRecordInnerGlow)
                record.SetFirst(&glow);
            else
                record.SetSecond(&glow);
            break;
        }
        case kTagFlipHorizontal:
            record.flippedHorizontally = chunk.ReadBool(flag) && flag ? 1 : 0;
            break;
        case kTagFlipVertical:
            record.flippedVertically = chunk.ReadBool(flag) && flag ? 1 : 0;
            break;
        default:
            break;
        }
        if (task) {
            task->SetProgress(cursor.GetProgress());
            if (task->IsStopRequested())
                return 1;
        }
    } while (cursor.Next());
    return 0;
}

bool ReadPressureSamples(ChunkReader& reader, ChunkHeader& header, LTaskContext* task, EditablePath& path)
{
    ChunkCursor cursor;
    if (!cursor.OpenChild(reader, header))
        return false;
    int32_t count = 0, maximum = 0;
    if (cursor.Current().tag != kTagPressureCount || !cursor.Current().ReadInt(count) || count < 0)
        return false;
    if (!cursor.Next() || cursor.Current().tag != kTagPressureMaximum || !cursor.Current().ReadInt(maximum))
        return false;
    if (Stopped(task))
        return false;
    LArray<int32_t> samples;
    uint32_t stored = 0;
    while (cursor.Next()) {
        ChunkHeader& chunk = cursor.Current();
        if (chunk.tag != kTagPressureSample)
            return false;
        if (stored == static_cast<uint32_t>(count))
            break; // a sample past the count ends the read
        uint8_t bytes[8];
        int32_t* slot = samples.NextSlot(stored);
        if (!chunk.ReadBytes(bytes, 8) || !slot)
            return false;
        *slot = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
        if (stored % kSamplesPerStopCheck == 0 && Stopped(task))
            return false;
    }
    if (stored != static_cast<uint32_t>(count))
        return false;
    path.SetPressureSamples(samples.items, stored, maximum);
    return true;
}
