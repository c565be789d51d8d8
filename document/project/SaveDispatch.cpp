#include "document/project/SaveDispatch.h"

#include "codecs/raster/PsdWriter.h"
#include "document/drawing/DrawTarget.h"
#include "document/drawing/EpsTargetMaker.h"
#include "document/drawing/PdfTargetMaker.h"
#include "document/drawing/SvgTargetMaker.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/project/ElementDrawFailure.h"
#include "document/project/DocumentPrompts.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/LFile.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "foundation/streams/LFileWriteStream.h"
#include "foundation/system/FaultHooks.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "imaging/LImageMetadata.h"
#include "imaging/interop/DibCodec.h"

#include <shlobj.h>

#include <cwctype>
#include <memory>

namespace {

const wchar_t kImageSaveFailed[] = L"Error encountered while trying to save image file.";
const wchar_t kEpsSaveFailed[] = L"Error encountered while trying to save EPS file.";
const wchar_t kSvgSaveFailed[] = L"Error encountered while trying to save SVG file.";
const wchar_t kPdfSaveFailed[] = L"Error encountered while trying to save PDF file.";
const wchar_t kProjectSaveFailed[] = L"Error encountered while trying to save project file.";
const wchar_t kFileSaveFailed[] = L"Error encountered while trying to save file.";
const wchar_t kSoftwareName[] = L"Quorvel graphic design editor";

const SaveFileType kSaveFileTypes[kSaveFileTypeCount] = {
        {L"Quorvel Project File", L"*.qvl", L"QVL"},     {L"PNG Image", L"*.png", L"PNG"},
        {L"JPEG Image", L"*.jpg, *.jpeg", L"JPG"},       {L"Windows Bitmap Image", L"*.bmp", L"BMP"},
        {L"Microsoft Icon", L"*.ico", L"ICO"},           {L"Scalable Vector Graphics Image", L"*.svg", L"SVG"},
        {L"Portable Document Format", L"*.pdf", L"PDF"}, {L"Encapsulated Postscript", L"*.eps", L"EPS"},
        {L"Photoshop Document", L"*.psd", L"PSD"},
};

bool RealFreeSpace(const wchar_t* path, uint64_t* bytes)
{
    wchar_t folder[kPathChars];
    ExtractFolderPath(folder, path);
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(folder[0] ? folder : nullptr, &available, nullptr, nullptr))
        return false;
    *bytes = available.QuadPart;
    return true;
}

SaveProbes g_installedSaveProbes;
SaveProbes g_effectiveSaveProbes;
uint32_t g_psdWriteLimit = UINT32_MAX;

void RefreshEffectiveProbes()
{
    g_effectiveSaveProbes.getFreeSpace =
            g_installedSaveProbes.getFreeSpace ? g_installedSaveProbes.getFreeSpace : RealFreeSpace;
    g_effectiveSaveProbes.askLowDiskSpace =
            g_installedSaveProbes.askLowDiskSpace ? g_installedSaveProbes.askLowDiskSpace : AskLowDiskSpace;
    g_effectiveSaveProbes.browseSavePath =
            g_installedSaveProbes.browseSavePath ? g_installedSaveProbes.browseSavePath : BrowseSavePath;
    g_effectiveSaveProbes.askQuestion =
            g_installedSaveProbes.askQuestion ? g_installedSaveProbes.askQuestion : AskDocumentQuestion;
    g_effectiveSaveProbes.showSaveFailed =
            g_installedSaveProbes.showSaveFailed ? g_installedSaveProbes.showSaveFailed : ShowSaveFailedMessage;
}

void ShowSaveFailed(const wchar_t* text)
{
    GetSaveProbes().showSaveFailed(text);
}

// The failure message of a drawing that failed: when a target could not draw an element, the message
// goes on with the element and its layer, and the reason is kept as the last failure.
void ShowDrawingFailed(const wchar_t* text)
{
    wchar_t reason[kElementDrawFailureChars];
    if (!GetElementNotDrawn(reason)) {
        ShowSaveFailed(text);
        return;
    }
    RecordLastFailure(L"Save", reason);
    wchar_t message[kElementDrawFailureChars + 128];
    FormatToSizedBuffer(message, kElementDrawFailureChars + 128, L"%s\n\n%s", text, reason);
    ShowSaveFailed(message);
}

// The extension of the path's file name with its dot, lower-cased (ASCII and beyond).
void TakeLowerExtension(SaveRequest& request)
{
    ExtractFileExtension(request.extension, request.path);
    for (wchar_t* c = request.extension; *c; ++c)
        *c = static_cast<wchar_t>(std::towlower(*c));
}

bool FolderOfPathExists(const wchar_t* path)
{
    wchar_t folder[kPathChars];
    ExtractFolderPath(folder, path);
    return folder[0] && IsFolder(folder);
}

// A raster target of the current project's canvas with its background colour drawn; null when it
// cannot be made.
DrawTarget* MakeSaveCanvasTarget(Project& project)
{
    DrawTarget* target = CreateRasterTarget(project.width, project.height);
    if (!target)
        return nullptr;
    if (GetRasterTargetMaker().setElementTile)
        GetRasterTargetMaker().setElementTile(target, false);
    int status = 0;
    target->DrawBackground(&status, project.background);
    return target;
}

// The PSD writer's file sink: counts the bytes it passes on and fails past the test limit.
class LimitedFileSink final : public DibSink {
public:
    explicit LimitedFileSink(LFileWriteStream& stream) : m_sink(stream) {}
    bool Write(const void* data, uint32_t count) override
    {
        if (static_cast<uint64_t>(m_written) + count > g_psdWriteLimit)
            return false;
        m_written += count;
        return m_sink.Write(data, count);
    }
    uint64_t Position() override { return m_sink.Position(); }
    bool SeekTo(uint64_t position) override { return m_sink.SeekTo(position); }

private:
    DibFileSink m_sink;
    uint64_t m_written = 0;
};

// The PSD body over an open sink; the caller owns the file. Results 0, 1, 2.
int WriteLayeredPsd(Project& project, LTaskContext* progress, DibSink& sink)
{
    int result = 0;
    LImage composite;
    {
        LProgressRange range(progress, 0.3, 0.05);
        if (project.CompositeLayerBitmaps(&result, &range, composite) == kTaskFailed)
            return kTaskFailed;
    }
    if (result != kTaskDone || progress->IsStopRequested())
        return kTaskStopped;

    PsdWriter writer(sink);
    {
        LProgressRange range(progress, 0.35, 0.05);
        if (writer.Begin(&range, composite) == kTaskFailed)
            return kTaskFailed;
    }
    if (progress->IsStopRequested())
        return kTaskStopped;

    // The background colour becomes a layer of its own unless it is fully transparent.
    LImage background;
    const bool hasBackground = (project.background >> 24) > 0;
    if (hasBackground) {
        LProgressRange range(progress, 0.4, 0.05);
        background.Create(0, project.width, project.height);
        if (!background.IsValid() || background.Fill(project.background) != kTaskDone ||
            writer.AddLayer(&range, background, L"Background") != kTaskDone)
            return kTaskFailed;
    }
    if (progress->IsStopRequested())
        return kTaskStopped;

    const uint32_t count = project.CountLayers();
    uint32_t index = 0;
    for (Layer* layer = project.layers; layer; layer = layer->next, ++index) {
        LProgressRange range(progress, 0.45 + 0.05 * index / count, 0.05 / count);
        int added = writer.AddLayer(&range, layer->bitmap, layer->name);
        if (added != kTaskDone)
            return added;
        if (progress->IsStopRequested())
            return kTaskStopped;
    }
    if (hasBackground) {
        LProgressRange range(progress, 0.5, 0.1);
        int written = writer.WriteLayerData(&range, background);
        if (written != kTaskDone)
            return written;
    }
    index = 0;
    for (Layer* layer = project.layers; layer; layer = layer->next, ++index) {
        LProgressRange range(progress, 0.6 + 0.3 * index / count, 0.3 / count);
        int written = writer.WriteLayerData(&range, layer->bitmap);
        if (written != kTaskDone)
            return written;
        if (progress->IsStopRequested())
            return kTaskStopped;
    }
    {
        LProgressRange range(progress, 0.9, 0.1);
        int written = writer.WriteComposite(&range, composite);
        if (written == kTaskFailed)
            return kTaskFailed;
    }
    if (progress->IsStopRequested())
        return kTaskStopped;
    progress->SetProgress(1.0);
    return kTaskDone;
}

} // namespace

SaveProbes InstallSaveProbes(const SaveProbes& probes)
{
    SaveProbes old = g_installedSaveProbes;
    g_installedSaveProbes = probes;
    RefreshEffectiveProbes();
    return old;
}

const SaveProbes& GetSaveProbes()
{
    if (!g_effectiveSaveProbes.getFreeSpace)
        RefreshEffectiveProbes();
    return g_effectiveSaveProbes;
}

uint32_t SetPsdSaveWriteLimitForTesting(uint32_t bytes)
{
    uint32_t old = g_psdWriteLimit;
    g_psdWriteLimit = bytes;
    return old;
}

const SaveFileType* GetSaveFileTypes()
{
    return kSaveFileTypes;
}

void InitSaveRequest(ProjectDocument* document, SaveRequest& request)
{
    request.quiet = 0;
    request.owner = nullptr;
    request.useRecentFiles = false;
    request.progress = nullptr;
    request.document = document;
    request.extension[0] = L'\0';
    request.path[0] = L'\0';
    if (document && document->currentProject)
        CopyToBufferW(request.path, document->currentProject->filePath, kPathChars);
}

bool RunSaveRequest(SaveRequest& request, bool saveAs)
{
    ProjectDocument* document = request.document;
    if (!document || !document->currentProject)
        return false;
    if (!request.path[0] || saveAs || document->fromRecovery) {
        if (!ShowSaveDialog(request))
            return false;
    }
    if (!FolderOfPathExists(request.path))
        return false;
    TakeLowerExtension(request);
    // A document of the companion animation program is written only as SVG, into the user data folder
    // or to a name marked "_QVL"; other targets are not written but still become its path.
    bool write = true;
    if (document->handOff) {
        wchar_t folder[kPathChars];
        wchar_t userData[kPathChars];
        ExtractFolderPath(folder, request.path);
        GetUserDataFolder(userData);
        write = !wcscmp(request.extension, L".svg") || (userData[0] && !_wcsicmp(folder, userData)) ||
                wcsstr(request.path, L"_QVL");
    }
    if (write && !SaveByExtension(request))
        return false;
    document->currentProject->SetFilePath(request.path);
    if (document->handOff)
        SaveHandOffSvgCopy(request);
    return true;
}

void SaveHandOffSvgCopy(SaveRequest& request)
{
    wchar_t keptPath[kPathChars];
    wchar_t keptExtension[kPathChars];
    CopyToBufferW(keptPath, request.path, kPathChars);
    CopyToBufferW(keptExtension, request.extension, kPathChars);
    CopyToBufferW(request.extension, L".svg", kPathChars);
    const bool marked = wcsstr(keptPath, L"_QVL") != nullptr;
    if (!wcscmp(keptExtension, L".svg") && marked)
        return;
    wchar_t userData[kPathChars];
    wchar_t title[kPathChars];
    GetUserDataFolder(userData);
    GetFileTitle(title, keptPath);
    CombinePath(request.path, userData, title, marked ? L".svg" : L"_QVL.svg");
    SaveByExtension(request);
    CopyToBufferW(request.path, keptPath, kPathChars);
    CopyToBufferW(request.extension, keptExtension, kPathChars);
}

void BuildSaveDialogFilter(wchar_t* filter, wchar_t* defaultExtension)
{
    const uint32_t capacity = 1024;
    uint32_t used = 0;
    for (const SaveFileType& type : kSaveFileTypes) {
        wchar_t entry[kPathChars];
        _snwprintf(entry, kPathChars, L"%ls (%ls)", type.description, type.pattern);
        entry[kPathChars - 1] = L'\0';
        wchar_t pattern[kPathChars];
        CopyToBufferW(pattern, type.pattern, kPathChars);
        if (wchar_t* comma = wcschr(pattern, L','))
            *comma = L'\0';
        const size_t need = wcslen(entry) + wcslen(pattern) + 3;
        if (used + need > capacity)
            break;
        wcscpy(filter + used, entry);
        used += static_cast<uint32_t>(wcslen(entry)) + 1;
        wcscpy(filter + used, pattern);
        used += static_cast<uint32_t>(wcslen(pattern)) + 1;
    }
    filter[used] = L'\0';

    if (GetFeatureFlag(L"Ietc")) {
        int index = ReadSettingInt(L"Options", L"DefaultSaveAsFormatId", 0);
        if (index < 0 || index >= static_cast<int>(kSaveFileTypeCount))
            index = 0;
        CopyToBufferW(defaultExtension, kSaveFileTypes[index].code, 16);
        for (wchar_t* c = defaultExtension; *c; ++c)
            *c = static_cast<wchar_t>(std::towlower(*c));
    } else {
        CopyToBufferW(defaultExtension, L"qvl", 16);
    }
}

bool ShowSaveDialog(SaveRequest& request)
{
    ProjectDocument* document = request.document;
    if (!document || !document->currentProject)
        return false;
    wchar_t folder[kPathChars] = {};
    bool keptPath = false;
    if (request.path[0] && !document->fromRecovery && !GetFeatureFlag(L"Ietc")) {
        ExtractFolderPath(folder, request.path);
        TakeLowerExtension(request);
        keptPath = true;
    } else if (request.useRecentFiles) {
        wchar_t recent[kPathChars];
        if (ReadSettingString(L"RecentFileList", L"File0", L"", recent) && recent[0] && PathExists(recent) &&
            !IsFolder(recent))
            ExtractFolderPath(folder, recent);
    }
    if (!folder[0] || !IsFolder(folder)) {
        wchar_t documents[MAX_PATH] = {};
        if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, documents)) && documents[0]) {
            JoinPath(folder, documents, L"Quorvel");
            if (!IsFolder(folder))
                CreateFolder(folder);
        }
    }
    wchar_t path[kPathChars];
    if (keptPath) {
        CopyToBufferW(path, request.path, kPathChars);
    } else {
        wchar_t title[kPathChars];
        CopyToBufferW(title, document->currentProject->name, kPathChars);
        JoinPath(path, folder, title);
        CopyToBufferW(request.path, path, kPathChars);
        TakeLowerExtension(request);
    }
    if (!request.owner)
        return false;

    wchar_t filter[1024];
    wchar_t defaultExtension[16];
    BuildSaveDialogFilter(filter, defaultExtension);
    // The dialog is offered the name without its extension; the chosen type adds one.
    wchar_t extension[kPathChars];
    ExtractFileExtension(extension, path);
    if (extension[0])
        path[wcslen(path) - wcslen(extension)] = L'\0';
    if (!GetSaveProbes().browseSavePath(request.owner, defaultExtension, path, folder, filter))
        return false;
    CopyToBufferW(request.path, path, kPathChars);
    return true;
}

bool SaveByExtension(SaveRequest& request)
{
    LTaskContext* dialog = nullptr;
    LTaskContext* progress = request.progress;
    if (!progress) {
        if (!request.owner) {
            ShowSaveFailed(kFileSaveFailed);
            return false;
        }
        dialog = BeginDocumentProgress(request.owner, L"Saving File");
        if (!dialog) {
            ShowSaveFailed(kFileSaveFailed);
            return false;
        }
        progress = dialog;
    }
    // The writers render and read the whole document (the project writer frees the layer pictures it
    // stores): no recovery copy reads it meanwhile.
    std::unique_ptr<DocumentEditScope> edit;
    if (request.document)
        edit.reset(new DocumentEditScope(*request.document));
    const wchar_t* extension = request.extension;
    bool saved = false;
    if (!wcscmp(extension, L".jpg") || !wcscmp(extension, L".jpeg") || !wcscmp(extension, L".png") ||
        !wcscmp(extension, L".bmp") || !wcscmp(extension, L".ico")) {
        saved = SaveAsRasterImage(request, progress);
    } else if (!wcscmp(extension, L".eps")) {
        saved = SaveAsEps(request, progress);
    } else if (!wcscmp(extension, L".svg")) {
        saved = SaveAsSvg(request, progress);
    } else if (!wcscmp(extension, L".pdf")) {
        saved = SaveAsPdf(request, progress);
    } else if (!wcscmp(extension, L".qvl")) {
        saved = SaveAsProjectFile(request, progress);
    } else if (!wcscmp(extension, L".psd")) {
        ClearElementNotDrawn();
        int result = SaveAsLayeredPsd(request, progress);
        if (result == kTaskFailed)
            ShowDrawingFailed(kFileSaveFailed);
        saved = result == kTaskDone;
    }
    EndDocumentProgress(dialog);
    return saved;
}

FreeSpaceAnswer CheckFreeSpaceForSave(SaveRequest& request, uint64_t neededKB)
{
    const SaveProbes& probes = GetSaveProbes();
    for (;;) {
        if (!request.owner)
            return FreeSpaceAnswer::GoAhead;
        uint64_t bytes = 0;
        if (!probes.getFreeSpace(request.path, &bytes))
            return FreeSpaceAnswer::GoAhead;
        if ((bytes >> 10) > neededKB)
            return FreeSpaceAnswer::GoAhead;
        wchar_t root[kPathChars];
        GetFolderRoot(root, request.path);
        int answer = probes.askLowDiskSpace(request.owner, root, L"Save Failed!",
                                            L"You have insufficient free space remaining to save file.");
        if (answer == kLowDiskAnswerTryAgain || answer == kLowDiskAnswerTryAgainAfterCleanUp)
            continue;
        if (answer != kLowDiskAnswerChooseLocation)
            return FreeSpaceAnswer::GiveUp;
        if (!ShowSaveDialog(request))
            return FreeSpaceAnswer::GiveUp;
        TakeLowerExtension(request);
        return SaveByExtension(request) ? FreeSpaceAnswer::SavedElsewhere : FreeSpaceAnswer::GiveUp;
    }
}

bool SaveAsProjectFile(SaveRequest& request, LTaskContext* progress)
{
    ProjectDocument* document = request.document;
    if (!document || !document->currentProject)
        return false;
    int result = 0;
    {
        // The layer pictures are previews the project file carries beside the elements (reading never
        // uses them): a layer that cannot be drawn is saved without one rather than stop the save.
        LProgressRange range(progress, 0.0, 0.8);
        document->RenderLayerBitmaps(&result, &range);
    }
    if (result == kTaskStopped || progress->IsStopRequested())
        return false;
    LBuffer bytes;
    {
        LProgressRange range(progress, 0.8, 0.2);
        result = SaveProjectFile(*document, &range, bytes);
    }
    if (result != kTaskDone) {
        if (result == kTaskFailed)
            ShowSaveFailed(kProjectSaveFailed);
        return false;
    }
    switch (CheckFreeSpaceForSave(request, bytes.size >> 10)) {
    case FreeSpaceAnswer::GoAhead:
        return SaveBufferToFile(request.path, bytes.data, bytes.size);
    case FreeSpaceAnswer::SavedElsewhere:
        return true;
    case FreeSpaceAnswer::GiveUp:
        break;
    }
    return false;
}

bool RenderProjectToImage(SaveRequest& request, LTaskContext* progress, LImage& output)
{
    output.Free();
    ProjectDocument* document = request.document;
    if (!document || !document->currentProject)
        return false;
    std::unique_ptr<DrawTarget> target(MakeSaveCanvasTarget(*document->currentProject));
    if (!target) {
        ShowSaveFailed(kImageSaveFailed);
        return false;
    }
    int result = 0;
    ClearElementNotDrawn();
    document->RenderProject(&result, progress, target.get(), nullptr, false, false);
    if (result == kTaskFailed) {
        ShowDrawingFailed(kImageSaveFailed);
        return false;
    }
    if (result != kTaskDone)
        return false;
    switch (CheckFreeSpaceForSave(request, target->EstimateSizeKB())) {
    case FreeSpaceAnswer::GoAhead: {
        LImage* image = target->GetImage();
        if (!image || !image->IsValid())
            return false;
        output.TakeFrom(*image);
        return output.IsValid();
    }
    case FreeSpaceAnswer::SavedElsewhere:
        return true;
    case FreeSpaceAnswer::GiveUp:
        break;
    }
    return false;
}

void CollectImageMetadata(LImageMetadata& metadata)
{
    wchar_t value[kPathChars];
    ReadSettingString(L"Settings", L"MetadataComment", L"", value);
    metadata.Set(L"XPCOMMENT", value);
    ReadSettingString(L"Settings", L"MetadataEdited", L"", value);
    metadata.Set(L"XPAUTHOR", value);
    ReadSettingString(L"Settings", L"MetadataEncoded", L"", value);
    if (!value[0])
        CopyToBufferW(value, kSoftwareName, kPathChars);
    metadata.Set(L"SOFTWARE", value);
    metadata.Set(L"PROCESSINGSOFTWARE", value);
    ReadSettingString(L"Settings", L"MetadataCopyright", L"", value);
    metadata.Set(L"COPYRIGHT", value);
}

bool SaveAsRasterImage(SaveRequest& request, LTaskContext* progress)
{
    LImage image;
    if (!RenderProjectToImage(request, progress, image))
        return false;
    // Saved elsewhere from the free-space prompt: nothing more to write here.
    if (!image.IsValid())
        return true;
    LImageMetadata metadata;
    CollectImageMetadata(metadata);
    if (!LImage::SaveToFile(image, request.path))
        return false;
    metadata.WriteToFile(request.path);
    return true;
}

// Draws the project's background and elements into an export target, then writes its file where the free
// space allows; every failure shows the format's message. The request holds the document and project.
// With eraseMasks the elements draw through Element::Draw, which adds their erase strokes after the
// vector form (the SVG dialect keeps them as masks); else the vector form alone.
static bool SaveThroughExportTarget(SaveRequest& request, LTaskContext* progress, DrawTarget* target,
                                    const wchar_t* failureMessage, bool eraseMasks = false)
{
    if (!target) {
        ShowSaveFailed(failureMessage);
        return false;
    }
    ProjectDocument* document = request.document;
    int status = 0;
    target->DrawBackground(&status, document->currentProject->background);
    int result = 0;
    ClearElementNotDrawn();
    document->RenderProject(&result, progress, target, nullptr, false, eraseMasks);
    if (result == kTaskFailed) {
        ShowDrawingFailed(failureMessage);
        return false;
    }
    if (result != kTaskDone)
        return false;
    switch (CheckFreeSpaceForSave(request, target->EstimateSizeKB())) {
    case FreeSpaceAnswer::GoAhead:
        if (!target->WriteFile(request.path)) {
            ShowSaveFailed(failureMessage);
            return false;
        }
        return true;
    case FreeSpaceAnswer::SavedElsewhere:
        return true;
    case FreeSpaceAnswer::GiveUp:
        break;
    }
    return false;
}

bool SaveAsEps(SaveRequest& request, LTaskContext* progress)
{
    ProjectDocument* document = request.document;
    if (!document || !document->currentProject)
        return false;
    Project& project = *document->currentProject;
    std::unique_ptr<DrawTarget> target(CreateEpsTarget(project.width, project.height));
    return SaveThroughExportTarget(request, progress, target.get(), kEpsSaveFailed);
}

bool SaveAsSvg(SaveRequest& request, LTaskContext* progress)
{
    ProjectDocument* document = request.document;
    if (!document || !document->currentProject)
        return false;
    Project& project = *document->currentProject;
    // Without anyone to ask, the pictures go into the file (it then stands alone) and traced images
    // stay traced paths.
    bool embed = true;
    bool tracedAsImages = false;
    if (request.owner && !request.quiet) {
        const SaveProbes& probes = GetSaveProbes();
        if (project.HasEmbeddableImages())
            embed = probes.askQuestion(request.owner, L"Save SVG",
                                       L"Do you want to embed the images in the SVG file, or save them as separate "
                                       L"PNG files beside it?",
                                       L"Embed Images", L"Save Separately") == 1;
        if (project.HasVectorizedImage())
            tracedAsImages = probes.askQuestion(request.owner, L"Save SVG",
                                                L"Do you want to save the vectorized images as images, or as their "
                                                L"traced paths?",
                                                L"Save as Image", L"Save as Paths") == 1;
    }
    std::unique_ptr<DrawTarget> target(CreateSvgTarget(project.width, project.height, embed, tracedAsImages));
    return SaveThroughExportTarget(request, progress, target.get(), kSvgSaveFailed, true);
}

bool SaveAsPdf(SaveRequest& request, LTaskContext* progress)
{
    ProjectDocument* document = request.document;
    if (!document || !document->currentProject)
        return false;
    Project& project = *document->currentProject;
    // The document is written beside its destination and replaces it only once it is whole.
    wchar_t folder[260] = {};
    ExtractFolderPath(folder, request.path);
    std::unique_ptr<DrawTarget> target(
            CreatePdfTarget(project.width, project.height, project.resolution, folder[0] ? folder : nullptr));
    return SaveThroughExportTarget(request, progress, target.get(), kPdfSaveFailed);
}

int SaveAsLayeredPsd(SaveRequest& request, LTaskContext* progress)
{
    ProjectDocument* document = request.document;
    if (!document || !document->currentProject)
        return kTaskFailed;
    Project& project = *document->currentProject;
    int result = 0;
    {
        LProgressRange range(progress, 0.0, 0.3);
        document->RenderLayerBitmaps(&result, &range);
    }
    if (result != kTaskDone) {
        for (Layer* layer = project.layers; layer; layer = layer->next)
            layer->bitmap.Free();
        return result;
    }

    // The document goes to a new temporary file beside the target, moved over it only when complete.
    wchar_t folder[kPathChars];
    ExtractFolderPath(folder, request.path);
    if (!folder[0])
        CopyToBufferW(folder, L".", kPathChars);
    wchar_t temporary[kPathChars];
    MakeUniqueFilePath(temporary, folder, L".tmp");
    HANDLE file = OpenFileWithRetry(temporary, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW, 3000);
    if (file == INVALID_HANDLE_VALUE)
        return kTaskFailed;
    LFileWriteStream* stream = new LFileWriteStream;
    if (!stream) {
        CloseHandle(file);
        DeleteFileWithRetry(500, temporary);
        return kTaskFailed;
    }
    stream->Attach(file);
    {
        LimitedFileSink sink(*stream);
        result = WriteLayeredPsd(project, progress, sink);
    }
    const uint64_t size = stream->Size();
    const bool flushed = result == kTaskDone && FlushFileBuffers(stream->Handle()) != 0;
    // Closed before the move, and before the delete of a failed save.
    stream->Attach(INVALID_HANDLE_VALUE);
    stream->Release();
    if (result == kTaskDone && !flushed)
        result = kTaskFailed;
    if (result == kTaskDone) {
        switch (CheckFreeSpaceForSave(request, size >> 10)) {
        case FreeSpaceAnswer::GoAhead:
            if (!MoveFileWithRetry(temporary, request.path, 3000))
                result = kTaskFailed;
            break;
        case FreeSpaceAnswer::SavedElsewhere:
            break;
        case FreeSpaceAnswer::GiveUp:
            result = kTaskStopped;
            break;
        }
    }
    if (PathExists(temporary))
        DeleteFileWithRetry(500, temporary);
    for (Layer* layer = project.layers; layer; layer = layer->next)
        layer->bitmap.Free();
    return result;
}
