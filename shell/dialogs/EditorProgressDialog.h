// The progress window of the editor's commands: shown over the disabled parent while the command's
// work runs in the caller and reports through it, closed when the object goes.
#pragma once

#include "ui/dialogs/ScopedProgressDialog.h"

#include <string>

// The progress interface of the window: it keeps the last status text it was given, and an error
// report appends its text to it before it is shown as every progress window shows one.
class EditorProgressSink : public ScopedProgressDialog {
public:
    EditorProgressSink(HWND parent, const wchar_t* title) : ScopedProgressDialog(parent, title) {}

    void SetStatusText(const wchar_t* text, int level) override;
    void ReportError(const wchar_t* text) override;

    const std::wstring& LastStatus() const { return m_lastStatus; }

private:
    std::wstring m_lastStatus;
};

class EditorProgressDialog : public EditorProgressSink {
public:
    // Releases the mouse capture first: a command started inside a drag would otherwise leave the
    // capturing window taking the input meant for the progress window.
    EditorProgressDialog(HWND parent, const wchar_t* title);
};
