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
