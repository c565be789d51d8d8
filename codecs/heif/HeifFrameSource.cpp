#include "codecs/heif/HeifFrameSource.h"

#include "codecs/FrameSources.h"
#include "codecs/heif/HeifBoxes.h"
#include "codecs/heif/HeifDecoder.h"
#include "codecs/heif/HevcDecoder.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/LFileFinder.h"
#include "foundation/files/TempNames.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"

#include <cwchar>
#include <new>

namespace {

FrameSource* MakeHeifFrameSource(ImageFrameSourceHolder& holder, const wchar_t*, PdfDocumentContext*)
{
    return new (std::nothrow) HeifFrameSource(holder.stream);
}

int32_t ClampToInt32(uint32_t value)
{
    return value > INT32_MAX ? INT32_MAX : int32_t(value);
}

} // namespace

HeifFrameSource::HeifFrameSource(LFileReadStream* source) : FrameSource(kImageFileHeif), m_source(source)
{}

HeifFrameSource::~HeifFrameSource()
{
    SetTempFolder(nullptr);
    FreeHevcPackets(m_packets);
}

void HeifFrameSource::SetTempFolder(const wchar_t* newPath)
{
    if (m_folder[0] && !(newPath && std::wcscmp(newPath, m_folder) == 0))
        DeleteFolderRecursive(m_folder);
    if (newPath)
        CopyToBufferW(m_folder, newPath, kPathChars);
    else
        m_folder[0] = 0;
}

bool HeifFrameSource::AppendTilePacket(uint32_t width, uint32_t height, uint8_t*& bitstream, uint32_t size)
{
    HevcPacket* packet = new HevcPacket;
    if (!packet)
        return false;
    packet->TakeBlock(bitstream, size);
    packet->width = width;
    packet->height = height;
    *m_tail = packet;
    m_tail = &packet->next;
    return true;
}

void HeifFrameSource::CollectFramePaths()
{
    m_framePaths.DeleteAll();
    wchar_t path[kPathChars];
    JoinPath(path, m_folder, L"temp.png");
    if (PathExists(path)) {
        m_framePaths.AddCopy(path);
        return;
    }
    LFileFinder finder;
    for (finder.FindFirst(m_folder, L"temp-*.png"); finder.IsOpen(); finder.FindNext()) {
        if (finder.IsFolderEntry())
            continue;
        if (JoinPath(path, m_folder, finder.GetName()))
            m_framePaths.AddCopy(path);
    }
    if (m_framePaths.GetCount() == 0) {
        JoinPath(path, m_folder, L"intermediate.heif");
        m_framePaths.AddCopy(path);
    }
}

int HeifFrameSource::Open(LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    if (!m_source)
        return kTaskFailed;
    wchar_t folder[kPathChars];
    if (!CreateUniqueTempFolder(folder))
        return kTaskFailed;
    SetTempFolder(folder);
    FreeHevcPackets(m_packets);
    m_tail = &m_packets;
    m_width = m_height = m_rotation = m_columns = m_rows = 0;
    m_frameCount = 0;
    {
        LProgressRange converting(task, 0.0, 0.7);
        m_source->SeekTo(0);
        const int result = RunHeifConvert(&converting, m_source, m_folder);
        // A tool that would not start converted nothing, like one that failed: the copy of the file
        // is then the one frame.
        wchar_t copy[kPathChars];
        JoinPath(copy, m_folder, L"intermediate.heif");
        if (result == kTaskStopped || (result != kTaskDone && !PathExists(copy)))
            return result;
    }
    CollectFramePaths();
    m_frameCount = m_framePaths.GetCount();
    if (m_frameCount != 1)
        return m_frameCount > 1 ? kTaskDone : kTaskFailed;

    task->SetProgress(0.05);
    HeifStreamSource source(m_source);
    HeifItemTables tables;
    HeifPrimaryImage image;
    int result = kTaskDone;
    if (ReadHeifPrimaryImage(source, tables, image)) {
        m_width = ClampToInt32(image.width);
        m_height = ClampToInt32(image.height);
        m_rotation = image.rotation;
        m_columns = ClampToInt32(image.columns);
        m_rows = ClampToInt32(image.rows);
        for (HevcTile* tile = image.tiles; tile; tile = tile->next) {
            if (task->IsStopRequested()) {
                result = kTaskStopped;
                break;
            }
            if (!AppendTilePacket(tile->width, tile->height, tile->bitstream, tile->size)) {
                result = kTaskFailed;
                break;
            }
        }
    } else if (std::wcsstr(m_framePaths.GetAt(0), L"intermediate.heif")) {
        // Neither the tool nor the program can read the file.
        result = kTaskFailed;
    }
    // A file the tool converted but the program cannot read keeps its PNG as the frame.
    FreeHevcTiles(image.tiles);
    FreeHeifItemTables(tables);
    if (result == kTaskDone)
        task->SetProgress(1.0);
    return result;
}

int HeifFrameSource::ReadFrame(LTaskContext* task, uint32_t index, LImage& destination)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    if (index == 0 || index > m_frameCount)
        return kTaskFailed;
    const wchar_t* path = m_framePaths.GetAt(index - 1);
    if (!path || !path[0])
        return kTaskFailed;
    int result = kTaskFailed;
    if (index == 1) {
        HevcTileComposition composition;
        composition.packets = m_packets;
        composition.width = m_width;
        composition.height = m_height;
        composition.columns = m_columns;
        composition.rows = m_rows;
        composition.rotation = m_rotation;
        result = m_packets ? ComposeHevcTiles(composition, task, destination) : kTaskFailed;
        delete composition.decoder;
        if (result == kTaskDone)
            return kTaskDone;
    }
    if (LImage::Load(task, destination, path, 3000) > 0)
        return kTaskDone;
    return result == kTaskStopped ? kTaskStopped : kTaskFailed;
}

void HeifFrameSource::Close()
{
    SetTempFolder(nullptr);
    m_framePaths.DeleteAll();
    m_width = m_height = m_rotation = m_columns = m_rows = 0;
    m_frameCount = 0;
    FreeHevcPackets(m_packets);
    m_tail = &m_packets;
}

void RegisterHeifFrameSource()
{
    RegisterFrameSourceFactory(kImageFileHeif, &MakeHeifFrameSource);
}
