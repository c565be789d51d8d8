#include "foundation/threads/LTaskContext.h"

#include <cstdarg>
#include <cwchar>

namespace {

// Formats into buffer (kTaskContextTextSize characters) with the system's wide printf, whose %s takes
// a wide text. Output that does not fit is cut after kTaskContextTextSize - 1 characters.
void FormatTaskText(wchar_t* buffer, const wchar_t* format, va_list args)
{
    buffer[0] = L'\0';
    if (!format)
        return;
    _vsnwprintf(buffer, kTaskContextTextSize - 1, format, args);
    buffer[kTaskContextTextSize - 1] = L'\0';
}

} // namespace

void LTaskContext::WaitForStop()
{
    Sleep(INFINITE);
}

LWaitResult LTaskContext::Wait(HANDLE handle)
{
    return Wait(handle, INFINITE);
}

LWaitResult LTaskContext::WaitAny(LHandleSet& set)
{
    return WaitAny(set, INFINITE);
}

void LTaskContext::ReportError(const wchar_t*)
{}

void LTaskContext::SetStatusText(const wchar_t*, int)
{}

void LTaskContext::SetProgress(double)
{}

void LTaskContext::BeginMarquee()
{}

void LTaskContext::EndMarquee()
{}

void LTaskContext::ReportErrorF(const wchar_t* format, ...)
{
    wchar_t text[kTaskContextTextSize];
    va_list args;
    va_start(args, format);
    FormatTaskText(text, format, args);
    va_end(args);
    ReportError(text);
}

void LTaskContext::SetStatusTextF(int level, const wchar_t* format, ...)
{
    wchar_t text[kTaskContextTextSize];
    va_list args;
    va_start(args, format);
    FormatTaskText(text, format, args);
    va_end(args);
    SetStatusText(text, level);
}

void DeleteTaskContext(LTaskContext* context)
{
    delete context;
}

bool TaskContextProgressCallback(double fraction, void* context)
{
    LTaskContext* task = static_cast<LTaskContext*>(context);
    task->SetProgress(fraction);
    return task->IsStopRequested();
}
