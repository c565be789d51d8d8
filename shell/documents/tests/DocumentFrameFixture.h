// The editor frame with a rendered new project, the editor's questions answered from a script and
// recorded, and the clipboard held for the test (test programs run side by side).
#pragma once

#include "shell/tests/ShellFrameFixture.h"

#include "document/bases/Element.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "elements/ShapeElementKinds.h"
#include "foundation/threads/LNamedMutex.h"
#include "shell/documents/EditorPrompts.h"
#include "targets/raster/RasterTarget.h"

#include <atomic>
#include <deque>
#include <string>
#include <thread>
#include <vector>

namespace doctest {

// What the editor asked and told, and the answers it gets (button indexes, in order; -1 when none left).
struct PromptScript {
    std::deque<int> answers;
    std::vector<std::wstring> questions;
    std::vector<std::wstring> titles;
    std::vector<std::wstring> messages;
};
inline PromptScript g_script;

inline int AnswerFromScript(HWND, const wchar_t* text, const wchar_t* title, const wchar_t* const*, int)
{
    g_script.questions.push_back(text);
    g_script.titles.push_back(title);
    if (g_script.answers.empty())
        return -1;
    const int answer = g_script.answers.front();
    g_script.answers.pop_front();
    return answer;
}

inline void RecordMessage(HWND, const wchar_t* text, const wchar_t* title, bool)
{
    g_script.messages.push_back(std::wstring(title) + L": " + text);
}

inline int CountDocuments(const EditorWindow& editor)
{
    int count = 0;
    for (ProjectDocument* document = editor.Documents(); document; document = document->next)
        ++count;
    return count;
}

inline int CountElements(const Layer* layer)
{
    int count = 0;
    for (const Element* element = layer ? layer->elements : nullptr; element; element = element->next)
        ++count;
    return count;
}

// Another program's thread holds the clipboard open from Take until the object ends.
class ClipboardHolder {
public:
    // True once the other thread has the clipboard open.
    bool Take()
    {
        m_thread = std::thread([this] {
            HWND owner =
                    CreateWindowExW(0, L"STATIC", L"holder", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
            m_state = OpenClipboard(owner) ? 1 : -1;
            while (m_state == 1)
                Sleep(5);
            CloseClipboard();
            DestroyWindow(owner);
        });
        while (m_state == 0)
            Sleep(5);
        return m_state == 1;
    }
    ~ClipboardHolder()
    {
        m_state = 2;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<int> m_state{0};
    std::thread m_thread;
};

class DocumentFrameTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        ASSERT_TRUE(m_clipboardLock.Lock(60000));
        InstallShapeElementKinds();
        InstallRasterTargets();
        g_script = PromptScript();
        EditorPrompts prompts;
        prompts.ask = AnswerFromScript;
        prompts.tell = RecordMessage;
        m_previousPrompts = InstallEditorPrompts(prompts);
        window = CreateMainDialog(GetModuleHandleW(nullptr), &editor);
        ASSERT_NE(window, nullptr);
        editor.CreateMessageBar();
        ShowWindow(window, SW_SHOW);
        SetWindowPos(window, nullptr, 0, 0, 1000, 760, SWP_NOZORDER);
        shelltest::Pump();
    }
    void TearDown() override
    {
        shelltest::CloseFrame(window);
        InstallEditorPrompts(m_previousPrompts);
        m_clipboardLock.Unlock();
        SettingsTestRoot::TearDown();
    }
    bool NewRenderedProject()
    {
        SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
        return editor.CurrentDocument() && Settled();
    }
    bool Settled()
    {
        return shelltest::PumpUntil([this] {
            return editor.Cycle() && !editor.Cycle()->IsRenderRunning() && editor.Cycle()->Jobs() == nullptr;
        });
    }
    // A rectangle dragged on the canvas with the rectangle tool; it stays selected.
    bool DrawRectangle(float left, float top, float right, float bottom)
    {
        const int before = CountElements(CurrentLayer());
        SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
        const HWND view = editor.Canvas()->Handle();
        PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, AtPage(left, top));
        PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage((left + right) / 2, (top + bottom) / 2));
        PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(right, bottom));
        PostMessageW(view, WM_LBUTTONUP, 0, AtPage(right, bottom));
        return shelltest::PumpUntil([&] { return CountElements(CurrentLayer()) == before + 1; }) && Settled();
    }
    LPARAM AtPage(float x, float y) { return shelltest::CanvasPointAt(*editor.Canvas(), x, y); }
    Layer* CurrentLayer() { return editor.Selection().CurrentLayer(); }
    Project* CurrentProject() { return editor.CurrentDocument() ? editor.CurrentDocument()->currentProject : nullptr; }
    std::wstring NewestStep()
    {
        Project* project = CurrentProject();
        if (!project || !project->history.GetCount())
            return L"";
        wchar_t name[kUndoNameSize] = {};
        project->history.GetAt(0)->GetName(name); // 0: the newest
        return name;
    }
    void Command(int id)
    {
        SendMessageW(window, WM_COMMAND, id, 0);
        Settled();
    }

    EditorWindow editor;
    HWND window = nullptr;

private:
    LNamedMutex m_clipboardLock{L"QuorvelTestClipboard"};
    EditorPrompts m_previousPrompts;
};

} // namespace doctest
