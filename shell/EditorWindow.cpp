#include "shell/EditorWindow.h"

EditorWindow::EditorWindow() = default;
EditorWindow::~EditorWindow() = default;

void EditorWindow::OnInitDialog() {}
void EditorWindow::OnDestroy() {}
void EditorWindow::OnAfterShow() {}
bool EditorWindow::OnCancel() { return true; }
void EditorWindow::UpdateControls() {}
void EditorWindow::OnCommand(WPARAM, int) {}
void EditorWindow::OnApplicationActivated() {}

int32_t EditorWindow::HandleArguments(int, const wchar_t* const*, wchar_t* reply)
{
    if (reply)
        reply[0] = 0;
    return 0;
}

bool EditorWindow::TranslateKey(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

void FormatNewProjectName(wchar_t* out)
{
    wcscpy(out, L"Untitled");
}
