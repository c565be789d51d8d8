#include "codecs/raw/CameraRawDecoder.h"

#include "codecs/ImageCodecs.h"
#include "codecs/ImageFileCodecs.h"
#include "codecs/raster/PnmCodec.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/LFile.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/system/ChildProcessPipes.h"
#include "foundation/text/LString.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/interop/DibCodec.h"

#include <memory>

namespace {

constexpr uint32_t kRawCopyBytes = 4096;
// The pipe is read in blocks of its own size: under Wine every read is a round trip to the server, and
// reads of 4,096 bytes made the capture of a 36 MB picture a third slower.
constexpr uint32_t kPipeReadBytes = 65536;
constexpr uint32_t kRawCreateWaitMs = 3000;
constexpr uint32_t kRawDeleteWaitMs = 500;
constexpr DWORD kPipePollMs = 10;
constexpr uint32_t kPipeYieldsBeforeWait = 2000;

// The temporary copy of the source, deleted on every way out once created.
class RawTempCopy {
public:
    ~RawTempCopy()
    {
        if (m_created)
            DeleteFileWithRetry(kRawDeleteWaitMs, m_path);
    }
    wchar_t* Path() { return m_path; }
    void SetCreated() { m_created = true; }

private:
    wchar_t m_path[kPathChars] = {};
    bool m_created = false;
};

// The source's bytes from its current position into the file, in blocks, with a stop check before each.
int CopySourceToFile(LTaskContext* task, DibSource& source, HANDLE file)
{
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kRawCopyBytes]);
    if (!block)
        return kTaskFailed;
    const uint64_t size = source.Size();
    const uint64_t position = source.Position();
    uint64_t left = size > position ? size - position : 0;
    while (left > 0) {
        if (task->IsStopRequested())
            return kTaskStopped;
        const uint32_t want = left < kRawCopyBytes ? uint32_t(left) : kRawCopyBytes;
        if (source.Read(block.get(), want) != want)
            return kTaskFailed;
        DWORD written = 0;
        if (!WriteFile(file, block.get(), want, &written, nullptr) || written != want)
            return kTaskFailed;
        left -= want;
    }
    return kTaskDone;
}

// Copies the request's source into a new temporary file.
int WriteTempCopy(LTaskContext* task, ImageDecodeRequest& request, RawTempCopy& copy)
{
    MakeTempFilePath(copy.Path());
    HANDLE file = CreateFileWithRetry(copy.Path(), kRawCreateWaitMs);
    if (file == INVALID_HANDLE_VALUE)
        return kTaskFailed;
    copy.SetCreated();
    const int result =
            WithDibSource(request.stream, [&](DibSource& source) { return CopySourceToFile(task, source, file); });
    return CloseHandle(file) || result != kTaskDone ? result : kTaskFailed;
}

} // namespace

int CaptureChildOutput(LTaskContext* task, HANDLE process, HANDLE pipe, LMemoryWriteStream& sink)
{
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kPipeReadBytes]);
    if (!block)
        return kTaskFailed;
    bool ended = false;
    uint32_t idlePolls = 0;
    for (;;) {
        DWORD available = kPipeReadBytes;
        if (!ended) {
            // A pipe whose write end is closed and which is empty fails the peek: the end of the output.
            if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
                return kTaskDone;
            if (available == 0) {
                if (task->IsStopRequested())
                    return kTaskStopped;
                // A child in the middle of its output refills the pipe at once: give it the processor a
                // few times before waiting in steps, which would hold a fast writer back.
                if (++idlePolls <= kPipeYieldsBeforeWait) {
                    SwitchToThread();
                    continue;
                }
                const LWaitResult wait = task->Wait(process, kPipePollMs);
                if (wait == LWaitStopped || task->IsStopRequested())
                    return kTaskStopped;
                // Once the child has ended, blocking reads take the rest up to the end of the pipe.
                ended = wait == LWaitDone;
                continue;
            }
            idlePolls = 0;
        }
        // What the peek showed is there: read it in blocks without peeking again.
        do {
            DWORD read = 0;
            const DWORD want = available > kPipeReadBytes ? kPipeReadBytes : available;
            if (!ReadFile(pipe, block.get(), want, &read, nullptr) || read == 0)
                return kTaskDone;
            if (sink.Write(block.get(), read) != read)
                return kTaskFailed;
            available -= read < available ? read : available;
        } while (available > 0 && !ended);
    }
}

int DecodeCameraRaw(LTaskContext* task, ImageDecodeRequest& request)
{
    task->SetStatusTextF(0, L"Decoding %s image", L"RAW");
    wchar_t converter[kPathChars];
    {
        LProgressRange step(task, 0.0, 0.2);
        if (!GetFormatComponentPath(kImageFileRaw, &step, converter))
            return kTaskFailed;
    }
    RawTempCopy copy;
    const int copied = WriteTempCopy(task, request, copy);
    if (copied != kTaskDone)
        return copied;

    LString commandLine;
    commandLine.SetFormatted(L"\"%s\" -c -w \"%s\"", converter, copy.Path());
    ChildProcessPipes child;
    if (commandLine.IsEmpty() || !StartProcessWithOutputPipe(child, commandLine.Text()))
        return kTaskFailed;
    LBuffer output;
    LMemoryWriteStream* capture = new LMemoryWriteStream;
    if (!capture) {
        child.Close();
        return kTaskFailed;
    }
    capture->Attach(output);
    const int captured = CaptureChildOutput(task, child.process, child.output, *capture);
    capture->Release();
    child.Close();
    if (captured != kTaskDone)
        return captured;
    if (output.size == 0)
        return kTaskFailed;

    LMemoryReadStream pnmStream;
    pnmStream.SetMemory(output.data, output.size);
    DibMemorySource source(pnmStream);
    int32_t sourceBits = 0;
    LProgressRange step(task, 0.2, 0.8);
    const int result = DecodePnm(source, *request.target, sourceBits, &step);
    if (result == kTaskDone)
        request.sourceBits = sourceBits;
    return result;
}

void RegisterCameraRawDecoder()
{
    RegisterImageDecoder(kImageFileDng, &DecodeCameraRaw);
    for (int32_t code = kImageFileRaw; code <= kImageFileRawLast; ++code)
        RegisterImageDecoder(code, &DecodeCameraRaw);
}
