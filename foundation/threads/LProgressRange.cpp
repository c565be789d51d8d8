#include "foundation/threads/LProgressRange.h"

LProgressRange::LProgressRange(LTaskContext* parent, double offset, double scale)
        : m_parent(parent), m_offset(offset), m_scale(scale)
{}

bool LProgressRange::IsStopRequested()
{
    return m_parent->IsStopRequested();
}

LWaitResult LProgressRange::Sleep(DWORD milliseconds)
{
    return m_parent->Sleep(milliseconds);
}

LWaitResult LProgressRange::Wait(HANDLE handle, DWORD milliseconds)
{
    return m_parent->Wait(handle, milliseconds);
}

LWaitResult LProgressRange::WaitAny(LHandleSet& set, DWORD milliseconds)
{
    return m_parent->WaitAny(set, milliseconds);
}

void LProgressRange::WaitForStop()
{
    m_parent->WaitForStop();
}

LWaitResult LProgressRange::Wait(HANDLE handle)
{
    return m_parent->Wait(handle);
}

LWaitResult LProgressRange::WaitAny(LHandleSet& set)
{
    return m_parent->WaitAny(set);
}

void LProgressRange::ReportError(const wchar_t* text)
{
    m_parent->ReportError(text);
}

void LProgressRange::SetStatusText(const wchar_t* text, int level)
{
    m_parent->SetStatusText(text, level + 1);
}

void LProgressRange::SetProgress(double fraction)
{
    m_parent->SetProgress(m_offset + m_scale * fraction);
}
