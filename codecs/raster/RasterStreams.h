// The raster codecs' one road to both stream kinds: the dispatcher's request carries a file or a
// memory stream of the program; each codec is written once against the DIB source and sink adapters
// (imaging/interop/DibCodec.h) and reached through these.
#pragma once

#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LFileWriteStream.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/interop/DibCodec.h"

// Calls body(DibSource&) over the stream; 2 for a stream of another kind.
template <typename Body>
int WithDibSource(LComStream* stream, Body&& body)
{
    if (auto* file = dynamic_cast<LFileReadStream*>(stream)) {
        DibFileSource source(*file);
        return body(static_cast<DibSource&>(source));
    }
    if (auto* memory = dynamic_cast<LMemoryReadStreamBase*>(stream)) {
        DibMemorySource source(*memory);
        return body(static_cast<DibSource&>(source));
    }
    return kTaskFailed;
}

// Calls body(DibSink&) over the stream; 2 for a stream of another kind.
template <typename Body>
int WithDibSink(LComStream* stream, Body&& body)
{
    if (auto* file = dynamic_cast<LFileWriteStream*>(stream)) {
        DibFileSink sink(*file);
        return body(static_cast<DibSink&>(sink));
    }
    if (auto* memory = dynamic_cast<LMemoryWriteStream*>(stream)) {
        DibMemorySink sink(*memory);
        return body(static_cast<DibSink&>(sink));
    }
    return kTaskFailed;
}
