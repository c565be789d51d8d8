// Layer::Write, Layer::Read and the element factory over stored element chunks.
#include "document/bases/Element.h"
#include "document/bases/ElementFactory.h"
#include "document/project/Layer.h"
#include "document/project/ProjectFileTags.h"
#include "document/records/PropertyRecords.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/threads/TaskResult.h"

int Layer::Write(int* result, LTaskContext* task, ChunkWriter& writer)
{
    writer.WriteBool(kTagLayerLocked, locked);
    writer.WriteBool(kTagLayerVisible, visible);
    writer.WriteBool(kTagLayerCurrent, current);
    writer.WriteString(kTagName, name);
    writer.WriteInt32(kTagLayerOpacity, opacity);
    if (bitmap.IsValid()) {
        int written = WriteImageRecord(writer, task, bitmap, kTagLayerBitmap);
        bitmap.Free();
        if (written == kTaskStopped || task->IsStopRequested())
            return *result = kTaskStopped;
    }
    for (Element* element = elements; element; element = element->next) {
        const int status = WriteElementChunk(writer, *element, task);
        if (task->IsStopRequested())
            return *result = kTaskStopped;
        if (status != kTaskDone)
            return *result = status;
    }
    return *result = kTaskDone;
}

int WriteElementChunk(ChunkWriter& writer, Element& element, LTaskContext* task)
{
    writer.BeginContainer(kChunkElement);
    writer.WriteString(kTagElementTypeKey, element.GetTypeKey());
    int status = kTaskDone;
    element.Save(&status, task, writer);
    writer.EndChunk();
    return status;
}

Element* CreateElementFromChunk(ChunkReader& reader, const ChunkHeader& header, ChunkHeader& rest)
{
    ChunkCursor cursor;
    for (bool more = cursor.OpenChild(reader, header); more; more = cursor.Next()) {
        ChunkHeader& chunk = cursor.Current();
        if (chunk.tag != kTagElementTypeKey)
            continue;
        wchar_t key[260];
        if (!chunk.ReadStringToBuffer(key))
            continue;
        Element* element = CreateElementFromTypeKey(key);
        if (!element)
            continue;
        // The element reads the remainder of its chunk, which starts where the key ends.
        if (!chunk.SkipPayload()) {
            delete element;
            return nullptr;
        }
        rest = header;
        rest.payloadPosition = chunk.PayloadEnd();
        rest.payloadLength = header.PayloadEnd() - chunk.PayloadEnd();
        return element;
    }
    return nullptr;
}

int Layer::Read(int* result, LTaskContext* task, ChunkReader& reader, ChunkHeader& header, UndoList* undoList)
{
    ChunkCursor cursor;
    // Elements are linked behind the last one read, so that a layer of many elements reads in linear time.
    Element* last = GetLastElement();
    for (bool more = cursor.OpenChild(reader, header); more; more = cursor.Next()) {
        ChunkHeader& chunk = cursor.Current();
        switch (chunk.tag) {
        case kTagLayerLocked:
            chunk.ReadBool(locked);
            break;
        case kTagLayerVisible:
            chunk.ReadBool(visible);
            break;
        case kTagLayerCurrent:
            chunk.ReadBool(current);
            break;
        case kTagName:
            chunk.ReadStringToBuffer(name);
            break;
        case kTagLayerOpacity: {
            int32_t value = 0;
            if (chunk.ReadInt(value))
                opacity = static_cast<uint8_t>(value);
            break;
        }
        case kChunkElement: {
            if (chunk.valueType != kChunkContainer)
                return *result = kTaskFailed;
            const double offset = cursor.GetProgress();
            const double share = cursor.GetChunkShare();
            ChunkHeader rest;
            Element* element = CreateElementFromChunk(reader, chunk, rest);
            if (!element)
                return *result = kTaskFailed;
            if (name[0])
                task->SetStatusTextF(0, L"Reading %s element of %s layer", element->GetDisplayName(), name);
            element->SetUndoList(undoList);
            AppendElementAfterLast(element, last);
            LProgressRange range(task, offset, share);
            int status = kTaskDone;
            element->Load(&status, &range, reader, rest);
            if (status != kTaskDone)
                return *result = status;
            break;
        }
        default: // the stored bitmap (2081) among them
            break;
        }
        if (task->IsStopRequested())
            return *result = kTaskStopped;
    }
    task->SetProgress(1.0);
    return *result = kTaskDone;
}
