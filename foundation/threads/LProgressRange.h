// One step of a larger task: maps the step's progress 0..1 onto [offset, offset + scale] of the parent's
// range and writes its status one line deeper than the parent. Stop checks, sleeps, waits and errors go
// to the parent unchanged; a marquee stays with the step (it is not passed on).
#pragma once

#include "foundation/threads/LTaskContext.h"

class LProgressRange : public LTaskContext {
public:
    // parent is not owned and must outlive the range.
    LProgressRange(LTaskContext* parent, double offset, double scale);

    bool IsStopRequested() override;
    LWaitResult Sleep(DWORD milliseconds) override;
    LWaitResult Wait(HANDLE handle, DWORD milliseconds) override;
    LWaitResult WaitAny(LHandleSet& set, DWORD milliseconds) override;
    void WaitForStop() override;
    LWaitResult Wait(HANDLE handle) override;
    LWaitResult WaitAny(LHandleSet& set) override;
    void ReportError(const wchar_t* text) override;
    void SetStatusText(const wchar_t* text, int level) override;
    void SetProgress(double fraction) override;

private:
    LTaskContext* m_parent;
    double m_offset;
    double m_scale;
};
