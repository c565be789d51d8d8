// The run lock: a file in the temporary folder ("_quorvel_rl_<user>") that a run holds open while
// it lasts and deletes at its end. A start that finds the file of a run of the same Windows session
// asks whether that run crashed. The main window also registers the hang callback of Windows'
// application recovery here.
#pragma once

#include <windows.h>

#include <cstdint>

// From the main window's WM_INITDIALOG: the recovery callback, then the run-lock file.
void StartRunLock(HWND mainWindow);
// From WM_DESTROY and the crash paths: closes and deletes the run-lock file and the dump files of an
// invalid parameter and of a hang.
void EndRunLock();

// The run-lock step on a given path and clock (seconds since 1970, tick count). Creates and holds the
// file, or reads and deletes the one a killed run left; true when that run was of this Windows
// session (its ticks agree within 2 seconds) and the user was asked about it.
bool StartRunLockAt(const wchar_t* path, uint32_t nowSeconds, uint32_t tickCount, HWND mainWindow);
// True when the tick count lies strictly within 2,000 ms of the one expected from the saved start.
bool IsSameSession(uint32_t savedSeconds, uint32_t savedTick, uint32_t nowSeconds, uint32_t tickCount);

// The hang callback of application recovery (Windows calls it on a thread of its own). Tests call it.
DWORD WINAPI RecoverFromHang(void* parameter);
// Shows the "Notify Development Team" dialog over the main window; the chosen command link (1002
// report, 1004 close). Replaceable for tests (null restores it).
using HangDialogFunction = int (*)(HWND mainWindow);
HangDialogFunction SetHangDialogFunction(HangDialogFunction function);
// Replaces the pause between the two abnormal-end questions (600 ms) for tests.
void SetRunLockPauseForTesting(void (*pause)(DWORD milliseconds));
