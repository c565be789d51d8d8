// The editor object as the shell needs it until the editor is built.
#include "shell/EditorWindow.h"

#include "foundation/settings/FeatureFlags.h"
#include "ui/bars/LTabbedToolBar.h"
#include "ui/mainwindow/InfoBarControl.h"

#include <lmcons.h>

#include <cwchar>

namespace {

constexpr const wchar_t* kStandInNotice = L"This build shows the main window only: projects cannot be opened or "
                                          L"edited yet.";

} // namespace

EditorWindow::EditorWindow()
{
    SetCommandTarget(this);
    SetKeyboardHandler(this);
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::OnInitDialog()
{
    SetupMainMenu(nullptr, 0, nullptr, 0);
    if (m_toolBar && !m_toolBar->Create(this, this))
        m_toolBar.reset();
}

void EditorWindow::OnDestroy()
{}

void EditorWindow::OnAfterShow()
{
    if (m_receivedPaths.empty())
        ShowFrameMessage(kStandInNotice, 0);
}

bool EditorWindow::OnCancel()
{
    // No project can be open yet, so nothing waits to be saved.
    return true;
}

void EditorWindow::UpdateControls()
{
    ++m_refreshes;
}

void EditorWindow::OnCommand(WPARAM, int)
{}

void EditorWindow::OnApplicationActivated()
{}

int32_t EditorWindow::HandleArguments(int count, const wchar_t* const* arguments, wchar_t* reply)
{
    if (reply)
        reply[0] = 0;
    int received = 0;
    for (int i = 0; i < count; ++i) {
        if (!arguments || !arguments[i])
            continue;
        if (wcscmp(arguments[i], L"-animate") == 0 && i + 1 < count && arguments[i + 1]) {
            m_receivedPaths.emplace_back(arguments[++i]);
            ++m_animationHandBacks;
        } else {
            m_receivedPaths.emplace_back(arguments[i]);
        }
        ++received;
    }
    if (received > 0 && Handle()) {
        wchar_t text[260];
        if (received == 1)
            _snwprintf(text, 259, L"Received \"%ls\": opening files is not available in this build yet.",
                       m_receivedPaths.back().c_str());
        else
            _snwprintf(text, 259, L"Received %d files: opening files is not available in this build yet.", received);
        text[259] = 0;
        ShowFrameMessage(text, 0);
        BringFrameToFront();
    }
    return 0;
}

bool EditorWindow::TranslateKey(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

void FormatNewProjectName(wchar_t* out)
{
    wcscpy(out, L"Untitled");
    wchar_t user[UNLEN + 1] = {};
    DWORD length = UNLEN + 1;
    if (!GetFeatureFlag(L"HAgb") || !GetUserNameW(user, &length) || !user[0])
        return;
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    _snwprintf(out, 259, L"%.4d-%.2d-%.2d - %ls", now.wYear, now.wMonth, now.wDay, user);
    out[259] = 0;
}
