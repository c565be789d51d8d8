#include "shell/dialogs/EditorProgressDialog.h"

namespace {

HWND ReleaseCaptureFor(HWND parent)
{
    ReleaseCapture();
    return parent;
}

} // namespace

void EditorProgressSink::SetStatusText(const wchar_t* text, int level)
{
    m_lastStatus = text ? text : L"";
    ScopedProgressDialog::SetStatusText(text, level);
}

void EditorProgressSink::ReportError(const wchar_t* text)
{
    m_lastStatus += text ? text : L"";
    ScopedProgressDialog::ReportError(text);
}

// The capture goes before the base shows the window.
EditorProgressDialog::EditorProgressDialog(HWND parent, const wchar_t* title)
        : EditorProgressSink(ReleaseCaptureFor(parent), title)
{}
