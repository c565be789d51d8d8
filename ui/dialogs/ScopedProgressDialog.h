// A progress window for the life of an object: shown over the disabled owner at construction, closed
// (the owner enabled and activated again) at destruction. The work runs in the caller between the
// two, reporting through the object as its task context.
#pragma once

#include "ui/dialogs/ProgressTaskDialog.h"

class ScopedProgressDialog : public ProgressTaskDialog {
public:
    ScopedProgressDialog(HWND owner, const wchar_t* title);
    ~ScopedProgressDialog() override;

    // The caller runs the work; the task body does nothing.
    bool RunTask() override { return true; }
    // Closes the progress window over the owner.
    void Cancel() override;

    HWND Owner() const { return m_owner; }

private:
    HWND m_owner;
};
