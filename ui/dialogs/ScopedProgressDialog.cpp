#include "ui/dialogs/ScopedProgressDialog.h"

ScopedProgressDialog::ScopedProgressDialog(HWND owner, const wchar_t* title) : ProgressTaskDialog(title), m_owner(owner)
{
    Begin(owner);
}

ScopedProgressDialog::~ScopedProgressDialog()
{
    ProgressTaskDialog::End(m_owner);
}

void ScopedProgressDialog::Cancel()
{
    ProgressTaskDialog::End(m_owner);
}
