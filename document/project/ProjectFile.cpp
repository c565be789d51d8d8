#include "document/project/ProjectFile.h"

#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFileTags.h"
#include "foundation/files/LFile.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/threads/TaskResult.h"

#include <new>

int WriteProjects(ProjectDocument& document, LTaskContext* progress, ChunkWriter& writer)
{
    writer.WriteBool(kTagHandOff, document.handOff);
    for (Project* project = document.projects; project; project = project->next) {
        writer.BeginContainer(kChunkProject);
        int status = kTaskDone;
        project->Write(&status, progress, writer);
        writer.EndChunk();
        if (progress->IsStopRequested())
            return kTaskStopped;
        if (status != kTaskDone)
            return status;
    }
    return kTaskDone;
}

int SaveProjectFile(ProjectDocument& document, LTaskContext* progress, LBuffer& output)
{
    LMemoryWriteStream stream;
    stream.Attach(output);
    ChunkWriter writer;
    if (!writer.Begin(stream))
        return kTaskFailed;
    writer.BeginContainer(kChunkDocument);
    int result = WriteProjects(document, progress, writer);
    if (result != kTaskDone)
        return result;
    writer.EndChunk();
    return writer.Finish() ? kTaskDone : kTaskFailed;
}

int SaveProjectFileCopy(ProjectDocument& document, LTaskContext* progress, const wchar_t* path)
{
    LBuffer bytes;
    LMemoryWriteStream stream;
    stream.Attach(bytes);
    ChunkWriter writer;
    if (!writer.Begin(stream))
        return kTaskFailed;
    if (progress->IsStopRequested()) {
        writer.Finish();
        return kTaskStopped;
    }
    writer.BeginContainer(kChunkDocument);
    int result = WriteProjects(document, progress, writer);
    if (result != kTaskDone)
        return result;
    writer.EndChunk();
    if (!writer.Finish())
        return kTaskFailed;
    // The last stop check comes before the file is replaced: once it is, the save is done.
    if (progress->IsStopRequested())
        return kTaskStopped;
    return SaveBufferToFile(path, bytes.data, bytes.size) ? kTaskDone : kTaskFailed;
}

int LoadProjectFile(ProjectDocument& document, LTaskContext* progress, ChunkReader& reader, ChunkHeader& chunk)
{
    ChunkCursor cursor;
    for (bool more = cursor.OpenChild(reader, chunk); more; more = cursor.Next()) {
        ChunkHeader& child = cursor.Current();
        if (child.tag == kChunkProject) {
            if (child.valueType != kChunkContainer)
                return kTaskFailed;
            Project* project = new (std::nothrow) Project(document.path);
            if (!project)
                return kTaskFailed;
            document.AddProject(project);
            progress->SetStatusTextF(0, L"Project: %s", document.path);
            LProgressRange range(progress, cursor.GetProgress(), cursor.GetChunkShare());
            int status = kTaskDone;
            project->Read(&status, &range, reader, child);
            if (status != kTaskDone)
                return status;
        } else if (child.tag == kTagHandOff) {
            child.ReadBool(document.handOff);
        }
    }
    progress->SetProgress(1.0);
    return kTaskDone;
}

int ReadProjectFile(ProjectDocument& document, LTaskContext* progress, const wchar_t* path)
{
    // Without a context (the editor opens files so) the reading reports to one that never stops.
    LNullTaskContext none;
    if (!progress)
        progress = &none;
    LFileReadStream input;
    if (!input.Open(path))
        return kTaskFailed;
    ChunkReader reader;
    if (!reader.Open(input, kChunkStreamKindMemory))
        return kTaskFailed;
    ChunkCursor top;
    for (bool more = top.OpenTop(reader); more; more = top.Next()) {
        ChunkHeader& chunk = top.Current();
        if (chunk.tag == kChunkDocument) {
            if (chunk.valueType != kChunkContainer)
                return kTaskFailed;
            LProgressRange range(progress, top.GetProgress(), top.GetChunkShare());
            int status = LoadProjectFile(document, &range, reader, chunk);
            if (status != kTaskDone)
                return status;
        }
        if (progress->IsStopRequested())
            return kTaskStopped;
    }
    // A chunk that ran past its container or the file leaves the reader failed, and so does a
    // missing trailer.
    if (!reader.IsGood() || !reader.CheckEnd())
        return kTaskFailed;
    if (document.currentProject)
        document.currentProject->SetFilePath(path);
    return kTaskDone;
}

int OpenProjectFile(LTaskContext* progress, const wchar_t* path, ProjectDocument** out)
{
    *out = nullptr;
    ProjectDocument* document = new (std::nothrow) ProjectDocument(path);
    if (!document)
        return kTaskFailed;
    int result = ReadProjectFile(*document, progress, path);
    if (result != kTaskDone) {
        delete document;
        return result;
    }
    *out = document;
    return kTaskDone;
}
