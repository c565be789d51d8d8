#include "codecs/heif/HeifEncoder.h"

#include "codecs/GdiplusCodecs.h"
#include "codecs/ImageCodecs.h"
#include "codecs/heif/HeifComponent.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/streams/LFileWriteStream.h"
#include "foundation/system/ProcessRunner.h"
#include "foundation/text/LString.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/LImageSaveOptions.h"
#include "codecs/libraries/ComponentLookup.h"

#include <memory>

namespace {

constexpr uint32_t kHeifEncCopyBytes = 4096;
constexpr uint32_t kHeifEncOpenWaitMs = 3000;

// Deletes the temporary folder with its files on every way out.
class HeifEncTempFolder {
public:
    bool Create() { return m_made = CreateUniqueTempFolder(m_path); }
    const wchar_t* Path() const { return m_path; }
    ~HeifEncTempFolder()
    {
        if (m_made)
            DeleteFolderRecursive(m_path);
    }

private:
    wchar_t m_path[kPathChars] = {};
    bool m_made = false;
};

// The image as a full-colour PNG with its transparency on a white background.
int WriteIntermediatePng(LTaskContext* task, LImage& image, const wchar_t* path)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return kTaskFailed;
    LFileWriteStream* stream = new LFileWriteStream;
    if (!stream) {
        CloseHandle(file);
        return kTaskFailed;
    }
    stream->Attach(file);
    PngSaveOptions png = {0, 1, 0xFFFFFFFFu};
    const int result = EncodePngWithGdiplus(task, image, stream, &png);
    // The last reference closes the file before heif-enc opens it.
    stream->Release();
    return result;
}

} // namespace

void BuildHeifEncCommandLine(LString& commandLine, const wchar_t* toolPath, const wchar_t* outputPath,
                             const wchar_t* inputPart, const HeifEncodeOptions& options)
{
    commandLine.SetText(L"");
    if (options.mode == 1)
        commandLine.SetFormatted(L"\"%s\" -L -p chroma=444 --matrix_coefficients=0 -o \"%s\" %s", toolPath, outputPath,
                                 inputPart);
    else
        commandLine.SetFormatted(L"\"%s\" -q %i -o \"%s\" %s", toolPath, options.quality, outputPath, inputPart);
}

int RunHeifEnc(LTaskContext* task, const wchar_t* const* inputPaths, uint32_t inputCount, const wchar_t* outputPath,
               const HeifEncodeOptions& options)
{
    wchar_t tool[kPathChars];
    {
        LProgressRange step(task, 0.0, 0.2);
        if (!FindHeifTool(&step, L"heif-enc.exe", tool))
            return kTaskFailed;
    }
    LString inputPart;
    for (uint32_t i = 0; i < inputCount; ++i) {
        if (inputPaths[i] && PathExists(inputPaths[i]))
            inputPart.Format(L"\"%s\" ", inputPaths[i]);
    }
    if (inputPart.IsEmpty())
        return kTaskFailed;
    task->SetProgress(0.2);

    ProcessRequest request;
    BuildHeifEncCommandLine(request.commandLine, tool, outputPath, inputPart.Text(), options);
    if (request.commandLine.IsEmpty())
        return kTaskFailed;
    request.showWindow = SW_HIDE;
    {
        LProgressRange step(task, 0.2, 0.8);
        if (RunProcessAndWait(step, request) != kTaskDone)
            return kTaskFailed;
    }
    task->SetProgress(1.0);
    return kTaskDone;
}

int CopyFileToStream(LTaskContext* task, const wchar_t* path, IStream* sink)
{
    HANDLE file = OpenFileWithRetry(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, kHeifEncOpenWaitMs);
    if (file == INVALID_HANDLE_VALUE)
        return kTaskFailed;
    int result = kTaskDone;
    LARGE_INTEGER size = {};
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kHeifEncCopyBytes]);
    if (!block || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return kTaskFailed;
    }
    const uint64_t total = uint64_t(size.QuadPart);
    uint64_t copied = 0;
    while (copied < total) {
        const uint64_t left = total - copied;
        const DWORD want = left < kHeifEncCopyBytes ? DWORD(left) : DWORD(kHeifEncCopyBytes);
        DWORD read = 0;
        if (!ReadFile(file, block.get(), want, &read, nullptr) || read != want) {
            result = kTaskFailed;
            break;
        }
        ULONG written = 0;
        if (FAILED(sink->Write(block.get(), read, &written)) || written != read) {
            result = kTaskFailed;
            break;
        }
        copied += read;
        task->SetProgress(0.2 * double(copied) / double(total));
        if (task->IsStopRequested()) {
            result = kTaskStopped;
            break;
        }
    }
    CloseHandle(file);
    return result;
}

int EncodeHeif(LTaskContext* task, ImageEncodeRequest& request)
{
    task->SetStatusText(L"Encoding HEIF", 0);
    HeifEncodeOptions options;
    options.mode = request.options->heifMode;
    options.quality = request.options->heifQuality;
    if (options.quality < 1 || options.quality > 100)
        return kTaskFailed;
    {
        LProgressRange step(task, 0.0, 0.1);
        wchar_t component[kPathChars];
        if (!EnsureComponentPath(&step, L"libheif", component))
            return kTaskFailed;
    }
    task->SetProgress(0.1);
    if (task->IsStopRequested())
        return kTaskStopped;

    HeifEncTempFolder folder;
    if (!folder.Create())
        return kTaskFailed;
    wchar_t pngPath[kPathChars];
    JoinPath(pngPath, folder.Path(), L"intermediate.png");
    {
        LProgressRange step(task, 0.1, 0.2);
        const int result = WriteIntermediatePng(&step, *request.image, pngPath);
        if (result != kTaskDone)
            return result;
    }
    wchar_t outputPath[kPathChars];
    MakeUniqueFilePath(outputPath, folder.Path(), L".heic");
    {
        LProgressRange step(task, 0.1, 0.5);
        const wchar_t* const inputs[] = {pngPath};
        const int result = RunHeifEnc(&step, inputs, 1, outputPath, options);
        if (result != kTaskDone)
            return result;
    }
    // heif-enc is not ended by a stop request; what it may have written is not taken.
    if (task->IsStopRequested())
        return kTaskStopped;
    // heif-enc leaves no file or an empty one when it fails: nothing was saved.
    if (GetFileSizeOfPath(outputPath) == 0)
        return kTaskFailed;
    LProgressRange step(task, 0.1, 0.9);
    return CopyFileToStream(&step, outputPath, request.stream);
}

void RegisterHeifEncoder()
{
    RegisterImageEncoder(kImageFileHeif, &EncodeHeif);
}
