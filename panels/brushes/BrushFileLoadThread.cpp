#include "panels/brushes/BrushFileLoadThread.h"

#include "elements/brushes/BrushListFile.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LQueuedNotifyDataHandler.h"
#include "imaging/brush/CustomBrushStyle.h"

#include <new>
#include <utility>

BrushFileLoadThread::BrushFileLoadThread() : LThread("LoadBrushes")
{}

BrushFileLoadThread::~BrushFileLoadThread()
{
    Stop();
    FreeResults();
}

void BrushFileLoadThread::SetPath(const wchar_t* path)
{
    CopyToBufferW(m_path, path ? path : L"", MAX_PATH);
}

void BrushFileLoadThread::FreeResults()
{
    FreeBrushStampList(m_styles);
    m_thumbnails.clear();
}

void BrushFileLoadThread::Run()
{
    FreeResults();
    wchar_t path[MAX_PATH] = {};
    if (m_path[0])
        CopyToBufferW(path, m_path, MAX_PATH);
    else
        GetBrushListPath(path); // creates the "Brushes" folder when missing
    CustomBrushStyle* styles = nullptr;
    if (!ReadBrushListFile(path, styles))
        return;
    int position = 0;
    for (const CustomBrushStyle* style = styles; style; style = style->next, ++position) {
        if (IsStopRequested())
            break;
        std::unique_ptr<BrushThumbnail> thumbnail(new (std::nothrow) BrushThumbnail);
        if (!thumbnail)
            break;
        // A brush without a stamp picture gets no thumbnail.
        if (!MakeBrushThumbnail(*style, thumbnail->picture))
            continue;
        thumbnail->position = position;
        m_thumbnails.push_back(std::move(thumbnail));
    }
    m_styles = styles;
    if (m_target)
        m_target->PostCode(kBrushListLoadedCode);
}

bool BrushFileLoadThread::WaitForEnd(DWORD milliseconds)
{
    if (!IsRunning())
        return true;
    if (m_thread)
        WaitForSingleObject(m_thread, milliseconds);
    return !IsRunning();
}

bool BrushFileLoadThread::TakeResults(CustomBrushStyle*& styles,
                                      std::vector<std::unique_ptr<BrushThumbnail>>& thumbnails)
{
    if (IsRunning())
        return false;
    styles = m_styles;
    m_styles = nullptr;
    thumbnails = std::move(m_thumbnails);
    m_thumbnails.clear();
    return true;
}
