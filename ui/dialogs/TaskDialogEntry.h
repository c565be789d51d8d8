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
// Whether the dialog can show its choices as command links. Without the common controls' version 6
// classes (a program without their manifest, as under Wine, whose task dialog is there all the same)
// the button control cannot size a command link and the choices would show as empty slivers: they are
// then plain buttons. A replaced entry point stands for a system dialog that draws them.
bool TaskDialogDrawsCommandLinks();
// While installed, GetTaskDialogIndirect answers the given function (null hides the entry point).
void SetTaskDialogIndirectForTesting(TaskDialogIndirectFunction function);
void RestoreTaskDialogIndirect();
