#include "shell/ApplicationRun.h"

#include "shell/AppMainWindow.h"
#include "shell/ApplicationState.h"
#include "shell/EditorWindow.h"

namespace {

const ApplicationRunHooks g_noHooks;
const ApplicationRunHooks* g_hooks = nullptr;

} // namespace

const ApplicationRunHooks* SetApplicationRunHooks(const ApplicationRunHooks* hooks)
{
    const ApplicationRunHooks* previous = g_hooks;
    g_hooks = hooks;
    return previous;
}

const ApplicationRunHooks& CurrentApplicationRunHooks()
{
    return g_hooks ? *g_hooks : g_noHooks;
}

void RunApplication()
{}

void RunMainWindow(EditorWindow&)
{}

void SetRunArgumentsForTesting(int, const wchar_t* const*)
{}
