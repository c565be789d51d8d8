// The editor object as the shell needs it until the editor is built.
#include "shell/EditorWindow.h"

#include "foundation/settings/FeatureFlags.h"
#include "shell/AnimationHandBack.h"
#include "shell/commands/CommandTables.h"
#include "shell/MenuSearchEntries.h"
#include "shell/ShellStubs.h"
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
    SetupMainMenu(GetMainMenuTable(), kMainMenuTableRows, GetShortcutTable(), kShortcutTableRows);
    RegisterFeatureSearchEntries(BuildMainMenuSearchEntries(GetMainMenuTable(), kMainMenuTableRows));
    if (m_toolBar) {
        if (m_toolBar->Create(this, this))
            m_toolBar->SetShortcutKeys(GetShortcutTable(), kShortcutTableRows);
        else
            m_toolBar.reset();
    }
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
            // The hand-back is opened from a copy of the editor's own naming; anything but an
            // existing file is dropped.
            wchar_t copy[260];
            if (!CopyAnimationHandBackToUserData(arguments[++i], copy))
                continue;
            m_receivedPaths.emplace_back(copy);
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

const LShortcut* EditorWindow::RecentFilesShortcuts(int& count) const
{
    count = kShortcutTableRows;
    return GetShortcutTable();
}

bool EditorWindow::TranslateKey(HWND, UINT message, WPARAM wparam, LPARAM lparam)
{
    if ((message != WM_KEYDOWN && message != WM_SYSKEYDOWN) || !Handle())
        return false;
    uint32_t code = static_cast<uint32_t>(wparam) & 0xFFFF;
    if (GetKeyState(VK_CONTROL) < 0)
        code |= kShortcutCtrl;
    // Bit 29 of a system key's lParam: Alt was down when the key was pressed.
    if ((lparam & (1 << 29)) || GetKeyState(VK_MENU) < 0)
        code |= kShortcutAlt;
    if (GetKeyState(VK_SHIFT) < 0)
        code |= kShortcutShift;
    return DispatchShortcutKey(Handle(), code);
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
