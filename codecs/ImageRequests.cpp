// The load and save requests on paths.
#include "codecs/ImageCodecs.h"

#include "foundation/files/FileQueries.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LFileWriteStream.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"

#include <windows.h>
#include <shlwapi.h>

#include <cwchar>

namespace {

// The status line shows at most this many characters of a file name (terminator included).
constexpr UINT kStatusNameChars = 40;

void SetStatusWithName(LTaskContext* task, const wchar_t* format, const wchar_t* name)
{
    wchar_t text[kPathChars];
    _snwprintf(text, kPathChars - 1, format, name);
    text[kPathChars - 1] = L'\0';
    task->SetStatusText(text, 0);
}

// The folder of the temporary file: the target's own, so that the final move stays on one volume.
void TemporaryFolderFor(wchar_t* folder, const wchar_t* target)
{
    wchar_t full[kPathChars];
    const DWORD length = GetFullPathNameW(target, kPathChars, full, nullptr);
    if (length == 0 || length >= kPathChars)
        CopyToBufferW(full, target, kPathChars);
    ExtractFolderPath(folder, full);
    if (!folder[0])
        CopyToBufferW(folder, L".", kPathChars);
}

} // namespace

void ImageLoadRequest::Init(const wchar_t* sourcePath, uint32_t waitMs, ImageFormatFilter* formatFilter, LImage* image)
{
    CopyToBufferW(path, sourcePath, kPathChars);
    openWaitMs = waitMs;
    filter = formatFilter;
    target = image;
    sourceBits = 0;
}

void ImageSaveRequest::Init(LImage* source, const wchar_t* targetPath, const LImageSaveOptions* saveOptions)
{
    image = source;
    CopyToBufferW(path, targetPath, kPathChars);
    options = saveOptions;
    openWaitMs = 3000;
}

void InitImageScanRequest(int32_t value, const wchar_t* path, ImageScanRequest& request)
{
    request.value = value;
    CopyToBufferW(request.path, path, kPathChars);
    request.active = 1;
    request.result = 0;
}

int LoadImageFileByType(LTaskContext* task, ImageLoadRequest& request)
{
    if (task->IsStopRequested())
        return kTaskStopped;
    wchar_t name[kPathChars];
    ExtractFileName(name, request.path);
    wchar_t shortName[kStatusNameChars];
    if (!PathCompactPathExW(shortName, name, kStatusNameChars, 0))
        CopyToBufferW(shortName, name, kStatusNameChars);
    SetStatusWithName(task, L"Loading %s", shortName);

    if (!PathExists(request.path)) {
        task->ReportError(L"The file could not be found.");
        return kTaskFailed;
    }
    int32_t code = -1;
    GetImageFileTypeFromExtension(request.path, &code);
    if (task->IsStopRequested())
        return kTaskStopped;
    if (code < 0 || code >= kImageFileTypeCount) {
        task->ReportError(L"The file type is not recognized.");
        return kTaskFailed;
    }
    if (request.filter && !request.filter->Accepts(code, kImageModeLoad)) {
        task->ReportError(L"The file format is not supported.");
        return kTaskFailed;
    }
    if (task->IsStopRequested())
        return kTaskStopped;

    LFileReadStream* stream = new LFileReadStream;
    if (!stream || !stream->OpenWithRetry(request.path, request.openWaitMs)) {
        if (stream)
            stream->Release();
        task->ReportError(L"The file could not be opened.");
        return kTaskFailed;
    }
    int result = kTaskStopped;
    if (!task->IsStopRequested()) {
        task->SetProgress(0.1);
        LProgressRange range(task, 0.1, 0.9);
        ImageDecodeRequest decode;
        decode.InitFile(stream, code, request.target);
        result = DecodeImageStream(&range, decode);
        request.sourceBits = decode.sourceBits;
    }
    stream->Close();
    stream->Release();
    return result;
}

int SaveImageFileByType(LTaskContext* task, ImageSaveRequest& request)
{
    wchar_t name[kPathChars];
    ExtractFileName(name, request.path);
    SetStatusWithName(task, L"Saving %s", name);

    int32_t code = -1;
    GetImageFileTypeFromExtension(request.path, &code);
    if (code < 0 || code >= kImageFileTypeCount) {
        task->ReportError(L"The file type is not recognized.");
        return kTaskFailed;
    }

    wchar_t folder[kPathChars];
    TemporaryFolderFor(folder, request.path);
    wchar_t temporary[kPathChars];
    MakeUniqueFilePath(temporary, folder, L".tmp");
    HANDLE file = OpenFileWithRetry(temporary, GENERIC_WRITE, 0, CREATE_NEW, request.openWaitMs);
    LFileWriteStream* stream = file != INVALID_HANDLE_VALUE ? new LFileWriteStream : nullptr;
    if (!stream) {
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            DeleteFileWithRetry(500, temporary);
        }
        task->ReportError(L"The file could not be opened.");
        return kTaskFailed;
    }
    stream->Attach(file);

    LProgressRange range(task, 0.0, 1.0);
    ImageEncodeRequest encode;
    encode.InitFile(request.image, code, request.options, stream);
    int result = EncodeImageStream(&range, encode);
    // Closed before the move, and before the delete of a failed save.
    stream->Attach(INVALID_HANDLE_VALUE);
    stream->Release();
    if (result == kTaskDone) {
        if (MoveFileWithRetry(temporary, request.path, 3000)) {
            temporary[0] = L'\0';
        } else {
            task->ReportError(L"File could not be written.");
            result = kTaskFailed;
        }
    }
    if (temporary[0])
        DeleteFileWithRetry(500, temporary);
    return result;
}
