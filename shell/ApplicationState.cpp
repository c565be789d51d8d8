#include "shell/ApplicationState.h"

namespace {

int32_t g_state = kAppStateStarting;
int32_t g_lastCommand = 5;
bool g_frameChanged = false;
EditorWindow* g_editor = nullptr;

} // namespace

int32_t ApplicationState()
{
    return g_state;
}

void SetApplicationState(int32_t state)
{
    g_state = state;
}

int32_t LastApplicationCommand()
{
    return g_lastCommand;
}

void SetLastApplicationCommand(int32_t command)
{
    g_lastCommand = command;
}

bool IsFrameChanged()
{
    return g_frameChanged;
}

void SetFrameChanged(bool changed)
{
    g_frameChanged = changed;
}

bool TakeFrameChanged()
{
    const bool changed = g_frameChanged;
    g_frameChanged = false;
    return changed;
}

EditorWindow* CurrentEditor()
{
    return g_editor;
}

void SetCurrentEditor(EditorWindow* editor)
{
    g_editor = editor;
}
