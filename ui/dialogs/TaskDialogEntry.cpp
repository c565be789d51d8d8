#include "ui/dialogs/TaskDialogEntry.h"

namespace {

bool g_overridden = false;
TaskDialogIndirectFunction g_override = nullptr;

} // namespace

TaskDialogIndirectFunction GetTaskDialogIndirect()
{
    if (g_overridden)
        return g_override;
    static const TaskDialogIndirectFunction entry = []() -> TaskDialogIndirectFunction {
        HMODULE library = LoadLibraryW(L"comctl32.dll");
        if (!library)
            return nullptr;
        return reinterpret_cast<TaskDialogIndirectFunction>(
                reinterpret_cast<void*>(GetProcAddress(library, "TaskDialogIndirect")));
    }();
    return entry;
}

bool TaskDialogDrawsCommandLinks()
{
    if (g_overridden)
        return true;
    static const bool drawable = [] {
        HWND button = CreateWindowExW(0, L"Button", L"", WS_POPUP | BS_COMMANDLINK, 0, 0, 100, 40, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        if (!button)
            return false;
        SIZE size = {};
        const bool sized =
                SendMessageW(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&size)) != 0 && size.cy > 0;
        DestroyWindow(button);
        return sized;
    }();
    return drawable;
}

void SetTaskDialogIndirectForTesting(TaskDialogIndirectFunction function)
{
    g_overridden = true;
    g_override = function;
}

void RestoreTaskDialogIndirect()
{
    g_overridden = false;
    g_override = nullptr;
}
