#pragma once
// The project file (".qvl"): one ProjectDocument with all of its projects as a tagged-chunk stream of
// kind 21. Inside the root the writer puts exactly one chunk 1: the hand-off flag (2078), then one
// chunk 2 per project in list order (newest first). Reading adds each chunk 2 at the front of the
// list and makes it current, so the last one read ends up current and the list comes back reversed.
//
// Results: 0 done, 1 stopped by the task context, 2 failed (or a project's own non-zero result).
// The whole file is built in memory first: a failed or stopped save writes nothing.
#include <cstdint>

class ChunkHeader;
class ChunkReader;
class ChunkWriter;
class LBuffer;
class LTaskContext;
class ProjectDocument;

// The whole file into the caller's buffer, which is emptied first. On a non-zero result the buffer
// holds an unfinished stream that the caller discards.
int SaveProjectFile(ProjectDocument& document, LTaskContext* progress, LBuffer& output);
// The whole file into a buffer of its own, then onto the path with SaveBufferToFile: the file is
// replaced only when every byte is written, and left untouched otherwise.
int SaveProjectFileCopy(ProjectDocument& document, LTaskContext* progress, const wchar_t* path);
// The contents of chunk 1; the caller opens and closes it.
int WriteProjects(ProjectDocument& document, LTaskContext* progress, ChunkWriter& writer);
// Reads the contents of one chunk 1 into the document: projects (each named after the document's
// path text) and the hand-off flag; other chunks are skipped. A project that fails stays in the
// document as far as it was read.
int LoadProjectFile(ProjectDocument& document, LTaskContext* progress, ChunkReader& reader, ChunkHeader& chunk);

// Opens a project file as the editor does: the header must name stream kind 21, every chunk 1 of
// the root is read, other top-level chunks are skipped and the trailer must follow. On success the
// current project, when there is one, takes the file's path. Reads into the given document, which
// the caller discards on a non-zero result. progress may be null.
int ReadProjectFile(ProjectDocument& document, LTaskContext* progress, const wchar_t* path);
// ReadProjectFile into a new document named after the path: on success *out receives it; on
// failure nothing is kept and *out is null, so an open document is never touched by a bad file.
int OpenProjectFile(LTaskContext* progress, const wchar_t* path, ProjectDocument** out);
