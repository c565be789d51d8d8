// The common controls' TaskDialogIndirect, looked up once for the process (comctl32.dll stays loaded).
// Older common controls lack it; the dialogs then build their own. Tests replace the lookup's answer
// to drive either path.
#pragma once

#include <windows.h>

#include <commctrl.h>

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG* config, int* button, int* radioButton,
                                                    BOOL* verificationChecked);

// The entry point, or null when the common controls have none.
TaskDialogIndirectFunction GetTaskDialogIndirect();
// While installed, GetTaskDialogIndirect answers the given function (null hides the entry point).
void SetTaskDialogIndirectForTesting(TaskDialogIndirectFunction function);
void RestoreTaskDialogIndirect();
