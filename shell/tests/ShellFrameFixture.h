// The editor frame made from the program's dialog resource, as the run makes it, for the shell tests.
#pragma once

#include "document/history/UndoAction.h"
#include "document/project/Project.h"
#include "editor/canvas/CanvasView.h"
#include "foundation/settings/LSettings.h"
#include "shell/ApplicationState.h"
#include "shell/EditorWindow.h"
#include "shell/ProgramEntry.h"
#include "testsupport/SettingsTestRoot.h"
#include "ui/window/LDialog.h"

#include <string>
#include <vector>

namespace shelltest {

inline void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Pumps messages until done() holds; false after 10 seconds without it.
template <typename Predicate>
bool PumpUntil(Predicate done)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        // A minute: a render of a large project under a loaded machine may take many seconds.
        if (GetTickCount() - start > 60000)
            return false;
        Pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
}

// The frame made from the program's dialog resource after "SVar" was seeded with the switches given;
// null when it could not be made.
inline HWND CreateSeededFrame(LWindow& editor, const wchar_t* switches)
{
    WriteSettingString(L"Software", L"SVar", switches);
    return CreateMainDialog(GetModuleHandleW(nullptr), &editor);
}

// Shows the frame at the size given (top left of the screen) and lets it settle.
inline void ShowFrameAt(HWND window, int width, int height)
{
    ShowWindow(window, SW_SHOW);
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOZORDER);
    Pump();
}

// Destroys the frame (when it still exists), lets its last messages go and puts the application state back.
inline void CloseFrame(HWND window)
{
    if (IsWindow(window))
        DestroyWindow(window);
    Pump(); // the WM_QUIT of WM_DESTROY goes too
    SetApplicationState(kAppStateStarting);
}

// The name of the project's newest undo step, empty without one.
inline std::wstring NewestStepName(Project& project)
{
    wchar_t name[kUndoNameSize] = {};
    if (UndoAction* action = project.history.GetAt(0))
        action->GetName(name);
    return name;
}

// The client point of the canvas window that shows a page point (canvas units), as a mouse message's lParam.
inline LPARAM CanvasPointAt(const CanvasView& canvas, float x, float y)
{
    return MAKELPARAM(canvas.PageOriginX() + static_cast<int>(x * canvas.Zoom()),
                      canvas.PageOriginY() + static_cast<int>(y * canvas.Zoom()));
}

// The editor object with its command, activation, recent-file and close slots recorded.
class RecordingEditor : public EditorWindow {
public:
    void OnCommand(WPARAM wparam, int) override
    {
        commands.push_back(LOWORD(wparam));
        stateDuringCommand = ApplicationState();
    }
    void OnApplicationActivated() override { ++activations; }
    void OpenRecentEntry(int index) override { recentEntries.push_back(index); }
    bool OnCancel() override { return mayClose; }

    std::vector<int> commands;
    int32_t stateDuringCommand = 0;
    int activations = 0;
    std::vector<int> recentEntries;
    bool mayClose = true;
};

inline bool NotARecentRelease()
{
    return false;
}

class FrameTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        // The menu bar's "Beta" entry would otherwise come and go with the build day.
        SetRecentReleaseForTesting(NotARecentRelease);
        window = CreateMainDialog(GetModuleHandleW(nullptr), &editor);
        ASSERT_NE(window, nullptr);
        editor.CreateMessageBar();
        Pump();
    }
    void TearDown() override
    {
        CloseFrame(window);
        SetRecentReleaseForTesting(nullptr);
        SettingsTestRoot::TearDown();
    }

    RecordingEditor editor;
    HWND window = nullptr;
};

// The real editor on the frame, shown at 1000 x 760, with the feature switches given as "SVar".
class ShownEditorTest : public SettingsTestRoot {
protected:
    explicit ShownEditorTest(const wchar_t* switches) : m_switches(switches) {}
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        window = CreateSeededFrame(editor, m_switches);
        ASSERT_NE(window, nullptr);
        editor.CreateMessageBar();
        ShowFrameAt(window, 1000, 760);
    }
    void TearDown() override
    {
        CloseFrame(window);
        SettingsTestRoot::TearDown();
    }
    // Waits until the current project is rendered and shown.
    bool Rendered()
    {
        return PumpUntil([this] {
            return editor.Cycle() && !editor.Cycle()->IsRenderRunning() && editor.Cycle()->Jobs() == nullptr &&
                   editor.Canvas()->HasProjectImage();
        });
    }

    EditorWindow editor;
    HWND window = nullptr;

private:
    const wchar_t* m_switches;
};

} // namespace shelltest
