// The progress window of a file load whose failures the editor tells the user itself. An error that the
// loader reports goes to the reporter (the editor's message path) instead of a message box of the
// window's own; without a reporter it is only noted, for a caller that shows one message of its own.
// Either way one failure makes one message, and tests answer it like every other editor message.
#pragma once

#include "ui/dialogs/ScopedProgressDialog.h"

class DocumentLoadProgress : public ScopedProgressDialog {
public:
    using Reporter = void (*)(void* context, HWND owner, const wchar_t* text);

    DocumentLoadProgress(HWND owner, const wchar_t* title, Reporter reporter = nullptr, void* context = nullptr);

    void ReportError(const wchar_t* text) override;
    // True once the loader reported an error.
    bool Reported() const { return m_reported; }

private:
    Reporter m_reporter;
    void* m_context;
    bool m_reported = false;
};
