#pragma once
// The element chunk: the tags every kind writes into the chunk its layer opens for it, and the loop
// through which every kind's Load reads that chunk. A kind reads its own tags and hands every other
// one to Element::ReadCommonTag, so the name, visibility, group and stroke are read in one place.
#include "document/bases/Element.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/threads/LTaskContext.h"

#include <cstdint>

// Tags of the values Element::WriteCommonTags and Element::WriteStrokeTag write.
enum : uint16_t {
    kTagStrokeGradient = 32, // container: a gradient record
    kTagElementVisible = 2047,
    kTagElementGroupId = 2079,
    kTagElementName = 2088,
};

// Walks the chunks of the element chunk (header) in the order met. Each chunk goes to readOwn, the
// kind's reader, which answers false for a tag it does not know; those go to element.ReadCommonTag
// with the stroke of the kind's record (null for a kind without a stroke); tags neither knows are
// passed over. After each chunk the task's progress is set and its stop request checked.
// Returns 0 when the chunk was read to its end (an empty or unreadable container included), 1 when
// the task asked to stop; the values read before a stop stay where they were put.
template <typename ReadOwn>
int ReadElementChunk(Element& element, LTaskContext* task, ChunkReader& reader, ChunkHeader& header, PaintValue* stroke,
                     ReadOwn readOwn)
{
    ChunkCursor cursor;
    if (!cursor.OpenChild(reader, header))
        return 0;
    do {
        ChunkHeader& chunk = cursor.Current();
        if (!readOwn(chunk))
            element.ReadCommonTag(reader, chunk, stroke);
        if (task) {
            task->SetProgress(cursor.GetProgress());
            if (task->IsStopRequested())
                return 1;
        }
    } while (cursor.Next());
    return 0;
}
