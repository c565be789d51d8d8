// What the project-creation dialog tests share: the balloon a dialog shows, and the available memory
// fixed for a test.
#pragma once

#include "foundation/memory/LMemory.h"
#include "testsupport/SettingsTestRoot.h"
#include "ui/window/LWindow.h"

#include <commctrl.h>
#include <windows.h>

#include <string>

namespace newprojecttest {

// The text of the dialog's balloon and its item ("<none>" when none is shown; Wine's tips do not
// answer their title).
struct BalloonSeen {
    std::wstring text;
    HWND item = nullptr;
};

inline BalloonSeen ReadBalloon(const LWindow& window)
{
    BalloonSeen seen;
    HWND tip = window.Balloon().tip;
    if (!tip || !IsWindow(tip)) {
        seen.text = tip ? L"<closed>" : L"<none>";
        return seen;
    }
    wchar_t text[512] = {};
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window.Handle();
    tool.uFlags = TTF_IDISHWND;
    tool.uId = reinterpret_cast<UINT_PTR>(window.Balloon().item);
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
    seen.text = text;
    seen.item = window.Balloon().item;
    return seen;
}

// The common controls the dialogs' resources use (the program registers them at start-up).
inline void InitDialogControls()
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES |
                                                               ICC_UPDOWN_CLASS | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
}

// A settings tree of the test's own and the dialogs' controls.
class DialogTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        InitDialogControls();
    }
};

// Fixes GetAvailableMemory's answer for the scope.
class AvailableMemoryScope {
public:
    explicit AvailableMemoryScope(uint64_t bytes)
    {
        s_bytes = bytes;
        m_old = SetAvailableMemoryQueryForTesting([]() { return s_bytes; });
    }
    ~AvailableMemoryScope() { SetAvailableMemoryQueryForTesting(m_old); }

private:
    AvailableMemoryQuery m_old;
    static inline uint64_t s_bytes = 0;
};

} // namespace newprojecttest
