#include "shell/documents/DocumentLoadProgress.h"

DocumentLoadProgress::DocumentLoadProgress(HWND owner, const wchar_t* title, Reporter reporter, void* context)
        : ScopedProgressDialog(owner, title), m_reporter(reporter), m_context(context)
{}

void DocumentLoadProgress::ReportError(const wchar_t* text)
{
    m_reported = true;
    if (m_reporter)
        m_reporter(m_context, Handle() ? Handle() : Owner(), text ? text : L"");
}
