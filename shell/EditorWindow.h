// The editor object on the application frame, as far as the shell needs it until the editor itself
// is built: it fills the frame's slots, takes the argument lists (recording the paths and answering
// them; opening files comes with the editor), turns key messages into shortcut commands and names
// new projects.
#pragma once

#include "shell/AppMainWindow.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class EditorWindow : public AppMainWindow, public FrameKeyboardHandler {
public:
    EditorWindow();
    ~EditorWindow() override;

    // The frame's window operations the editor fills in: creation, destruction, after-show, may-close,
    // command states, commands and activation of the program.
    void OnInitDialog() override;
    void OnDestroy() override;
    void OnAfterShow() override;
    bool OnCancel() override;
    void UpdateControls() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    void OnApplicationActivated() override;

    // The editor's mouse-capture hook is the window's message hook (MessageHook), which the loop
    // offers every message first.

    // The argument handler: records each path (a "-animate" path as such), answers an empty reply
    // and 0.
    int32_t HandleArguments(int count, const wchar_t* const* arguments, wchar_t* reply) override;
    // The shortcut rows the recent-files submenu shows.
    const LShortcut* RecentFilesShortcuts(int& count) const override;
    // WM_KEYDOWN and WM_SYSKEYDOWN: the virtual key with 0x20000 for Ctrl, 0x10000 for Alt and 0x40000
    // for Shift, looked up in the shortcut table; true when a row matched.
    bool TranslateKey(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    // Paths received so far, in order of arrival.
    const std::vector<std::wstring>& ReceivedPaths() const { return m_receivedPaths; }
    int AnimationHandBacks() const { return m_animationHandBacks; }
    int CommandStateRefreshes() const { return m_refreshes; }

private:
    std::vector<std::wstring> m_receivedPaths;
    int m_animationHandBacks = 0;
    int m_refreshes = 0;
};

// The name of a new unsaved project into a 260-character buffer: "Untitled"; with the feature "HAgb"
// on and the Windows user name known, the local date ("%.4d-%.2d-%.2d") and the user name joined
// by " - ".
void FormatNewProjectName(wchar_t* out);
