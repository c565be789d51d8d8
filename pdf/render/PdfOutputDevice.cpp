#include "pdf/render/PdfOutputDevice.h"

void PdfOutputDevice::PushState()
{
    m_saved.push_back(m_state);
}

bool PdfOutputDevice::PopState(PdfGraphicsState& discarded)
{
    if (m_saved.empty())
        return false;
    discarded = std::move(m_state);
    m_state = std::move(m_saved.back());
    m_saved.pop_back();
    return true;
}

void PdfOutputDevice::AddClip(const PdfPath* path, bool nonZero)
{
    if (!path)
        return;
    m_clips.push_back({*path, m_state.ctm, nonZero});
    ++m_state.clipDepth;
    ClipChanged(false);
}

void PdfOutputDevice::TruncateClips(size_t count)
{
    if (count >= m_clips.size())
        return;
    m_clips.erase(m_clips.begin() + static_cast<std::ptrdiff_t>(count), m_clips.end());
    ClipChanged(true);
}
