// The single-instance hand-off: a second start of the editor gives its argument list to the running
// instance through the instance window and ends. Also the forced closing of every running instance
// before an install or uninstall.
#pragma once

#include "shell/ApplicationRun.h"

#include <windows.h>

#include <bit>
#include <cstddef>
#include <cstdint>

constexpr wchar_t kInstanceChainClass[] = L"QibSoftware_InstanceChain";
constexpr wchar_t kInstanceWindowTitle[] = L"Quorvel";
// The name of the start-up lock inside "Global\%s".
constexpr wchar_t kStartupLockName[] = L"QuorvelStarting";
// How long a start waits for the start-up lock, in milliseconds.
constexpr DWORD kStartupLockWait = 20000;

// The WM_COPYDATA body of a hand-off (dwData 0): the argument count including the program path, then
// one zero-terminated slot of at most 259 UTF-16 code units per argument. Little-endian, as every
// target of the program is.
struct InstanceArgsPayload {
    uint32_t count;
    wchar_t slots[kHandOffSlots][kHandOffSlotChars];
};
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(wchar_t) == 2);
static_assert(offsetof(InstanceArgsPayload, slots) == 4);
static_assert(sizeof(InstanceArgsPayload) == kHandOffPayloadSize);

// The process-wide start-up lock ("Global\QuorvelStarting"). A start holds it from the look for a
// running instance until the hand-off message has been sent, or until the new editor has handed its
// own command line to the command interface, so that two starts at the same moment serialise. It is
// one of the objects made before the entry runs (shell/startup/PreStartObjects.cpp).
class LNamedMutex;
LNamedMutex& GetStartupLock();

// Fills the payload from an argument list: the count capped at 128, each argument cut at 259
// characters and terminated; slots beyond the count are zero.
void FillInstanceArgsPayload(InstanceArgsPayload& payload, int count, const wchar_t* const* arguments);

// The receiving side of the hand-off. Accepts a WM_COPYDATA block only when the sending window belongs
// to a process of the current user, its size is exactly that of the payload and its count is not 0; a
// count above 128 (only a foreign sender writes one) is cut to 128. Returns a new array of count new
// texts (each at most 259 characters), to be freed with FreeArgumentArray; null when refused or when
// memory runs out (count is then 0).
wchar_t** ReadInstanceArgsPayload(HWND sender, const COPYDATASTRUCT* copy, int& count);
void FreeArgumentArray(wchar_t** arguments, int count);

// What the running instance does with a hand-off that carries only the program path: it restores its
// main window (maximised again when it was) and brings it to the front.
void RestoreAndRaiseWindow(HWND mainWindow);

// The running instance's window, or null.
HWND FindInstanceWindow();

// Hands the argument list to the running instance behind instanceWindow: tells a waiting companion
// program on the hand-over pipe which process owns the editor, lets that process come to the front,
// then sends the payload and returns once the running instance has taken it.
void HandOffToRunningInstance(HWND instanceWindow, int count, const wchar_t* const* arguments);

// Asks every running instance (and the installer's message dialog) to close: up to 18 passes of
// message 1126 and WM_CLOSE to the window kept in the found window's user data and to the found
// window itself, 300 ms apart, and 500 ms more when anything was asked. Always true.
bool CloseRunningInstances();
// Tests replace the sleeps between passes (null restores Sleep).
void SetCloseWaitForTesting(void (*sleep)(DWORD milliseconds));
