#include "shell/dialogs/MainFrameWindow.h"

#include "shell/diagnostics/HelpMenuActions.h"

MainFrameWindow::~MainFrameWindow()
{
    RootGrid().Destroy();
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
}

bool MainFrameWindow::Create(HWND owner, const wchar_t* section)
{
    const bool existed = m_window && IsWindow(m_window);
    if (!LMainFrameWindow::Create(owner, section))
        return false;
    if (!existed)
        m_caption.Attach(this, nullptr, 0);
    return true;
}

void MainFrameWindow::OnCommand(WPARAM wparam, int)
{
    HandleMainFrameCommand(LOWORD(wparam), m_window);
}
