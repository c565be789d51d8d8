// Project::Write and Project::Read: the project record, the payload of chunk 2 of a project file.
#include "document/bases/Element.h"
#include "document/bases/ElementGroup.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectFileTags.h"
#include "document/records/PropertyRecords.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/threads/TaskResult.h"

#include <new>

namespace {

void WriteGuides(ChunkWriter& writer, uint16_t chunkTag, uint16_t valueTag, const ProjectGuide* guide)
{
    writer.BeginContainer(chunkTag);
    for (; guide; guide = guide->next)
        writer.WriteFloat(valueTag, guide->position);
    writer.EndChunk();
}

void ReadGuides(ChunkReader& reader, ChunkHeader& header, uint16_t valueTag, Project& project)
{
    ChunkCursor cursor;
    for (bool more = cursor.OpenChild(reader, header); more; more = cursor.Next()) {
        ChunkHeader& chunk = cursor.Current();
        float position = 0;
        if (chunk.tag != valueTag || !chunk.ReadFloat(position))
            continue;
        if (valueTag == kTagVerticalGuide)
            project.AddVerticalGuide(position);
        else
            project.AddHorizontalGuide(position);
    }
}

// Each run of values ends with its name; any other tag ends the group chunk (groups made so far stay).
void ReadGroups(ChunkReader& reader, ChunkHeader& header, Project& project)
{
    int32_t id = -1;
    bool merged = false;
    bool keepTogether = false;
    ChunkCursor cursor;
    for (bool more = cursor.OpenChild(reader, header); more; more = cursor.Next()) {
        ChunkHeader& chunk = cursor.Current();
        switch (chunk.tag) {
        case kTagGroupId:
            chunk.ReadInt(id);
            break;
        case kTagGroupMerged:
            chunk.ReadBool(merged);
            break;
        case kTagGroupKeepTogether:
            chunk.ReadBool(keepTogether);
            break;
        case kTagGroupName: {
            wchar_t name[kElementNameSize] = {};
            chunk.ReadStringToBuffer(name);
            ElementGroup* group = new (std::nothrow) ElementGroup(id, merged, keepTogether, name);
            project.AddGroup(group);
            id = -1;
            merged = false;
            keepTogether = false;
            break;
        }
        default:
            return;
        }
    }
}

void ResolveGroups(Project& project)
{
    for (Layer* layer = project.layers; layer; layer = layer->next) {
        for (Element* element = layer->elements; element; element = element->next) {
            if (element->fileGroupId >= 0)
                element->group = project.FindGroup(element->fileGroupId);
        }
    }
}

} // namespace

int Project::Write(int* result, LTaskContext* task, ChunkWriter& writer)
{
    writer.WriteInt32(kTagProjectWidth, width);
    writer.WriteInt32(kTagProjectHeight, height);
    writer.WriteInt32(kTagProjectResolution, resolution);
    writer.WriteString(kTagName, name);
    writer.WriteInt32(kTagNextLayerNumber, nextLayerNumber);
    // Stored as red, green, blue and alpha values; kept in memory as bytes blue, green, red, alpha.
    const uint32_t colorref = (background >> 16 & 0xFF) | (background & 0xFF00) | (background & 0xFF) << 16;
    WriteColourRecord(writer, colorref, static_cast<uint8_t>(background >> 24));
    if (task->IsStopRequested())
        return *result = kTaskStopped;

    WriteGuides(writer, kChunkVerticalGuides, kTagVerticalGuide, verticalGuides);
    WriteGuides(writer, kChunkHorizontalGuides, kTagHorizontalGuide, horizontalGuides);
    if (task->IsStopRequested())
        return *result = kTaskStopped;

    writer.BeginContainer(kChunkGroups);
    for (const ElementGroup* group = groups; group; group = group->next) {
        writer.WriteInt32(kTagGroupId, group->id);
        writer.WriteBool(kTagGroupMerged, group->merged);
        writer.WriteBool(kTagGroupKeepTogether, group->keepTogether);
        writer.WriteString(kTagGroupName, group->name);
    }
    writer.EndChunk();
    if (task->IsStopRequested())
        return *result = kTaskStopped;

    for (Layer* layer = layers; layer; layer = layer->next) {
        writer.BeginContainer(kChunkLayer);
        int status = kTaskDone;
        layer->Write(&status, task, writer);
        writer.EndChunk();
        if (task->IsStopRequested())
            return *result = kTaskStopped;
        if (status != kTaskDone)
            return *result = status;
    }
    return *result = kTaskDone;
}

int Project::Read(int* result, LTaskContext* task, ChunkReader& reader, ChunkHeader& header)
{
    DeleteAllLayers();
    ChunkCursor cursor;
    for (bool more = cursor.OpenChild(reader, header); more; more = cursor.Next()) {
        ChunkHeader& chunk = cursor.Current();
        switch (chunk.tag) {
        case kTagProjectWidth:
            chunk.ReadInt(width);
            break;
        case kTagProjectHeight:
            chunk.ReadInt(height);
            break;
        case kTagProjectResolution:
            chunk.ReadInt(resolution);
            break;
        case kTagName:
            chunk.ReadStringToBuffer(name);
            break;
        case kTagNextLayerNumber:
            chunk.ReadInt(nextLayerNumber);
            break;
        case kRecordColour:
            background = ReadColourAsPixel(reader, chunk);
            break;
        case kChunkVerticalGuides:
            ReadGuides(reader, chunk, kTagVerticalGuide, *this);
            break;
        case kChunkHorizontalGuides:
            ReadGuides(reader, chunk, kTagHorizontalGuide, *this);
            break;
        case kChunkGroups:
            ReadGroups(reader, chunk, *this);
            break;
        case kChunkLayer: {
            Layer* layer = new (std::nothrow) Layer(L"");
            if (!layer) {
                ResolveGroups(*this);
                return *result = kTaskFailed;
            }
            AppendLayer(layer);
            LProgressRange range(task, cursor.GetProgress(), cursor.GetChunkShare());
            int status = kTaskDone;
            layer->Read(&status, &range, reader, chunk, &history);
            if (status != kTaskDone) {
                ResolveGroups(*this);
                return *result = status;
            }
            break;
        }
        default:
            break;
        }
    }
    ResolveGroups(*this);
    return *result = kTaskDone;
}
