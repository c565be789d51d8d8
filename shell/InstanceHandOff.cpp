#include "shell/InstanceHandOff.h"

#include "foundation/memory/LMemory.h"
#include "foundation/system/InstancePipe.h"
#include "foundation/system/WindowUser.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LNamedMutex.h"
#include "foundation/threads/LNullTaskContext.h"

#include <cstring>

namespace {

void (*g_closeSleep)(DWORD) = nullptr;

void CloseWait(DWORD milliseconds)
{
    if (g_closeSleep != nullptr)
        g_closeSleep(milliseconds);
    else
        Sleep(milliseconds);
}

// Tells the companion program waiting on the hand-over pipe, if any, which process owns the editor.
void TellPipeOwner(DWORD processId)
{
    PipeConnection connection;
    if (connection.event == nullptr || !ConnectInstancePipe(connection.pipe))
        return;
    if (PeekNamedPipe(connection.pipe, nullptr, 0, nullptr, nullptr, nullptr)) {
        LNullTaskContext task;
        WritePipeUInt32(task, connection, processId);
    }
    ClosePipe(connection.pipe);
}

} // namespace

void FillInstanceArgsPayload(InstanceArgsPayload& payload, int count, const wchar_t* const* arguments)
{
    memset(&payload, 0, sizeof(payload));
    const int used = count <= 0 ? 0 : count > kHandOffSlots ? kHandOffSlots : count;
    payload.count = static_cast<uint32_t>(used);
    for (int i = 0; i < used; ++i)
        CopyToBufferW(payload.slots[i], arguments[i] != nullptr ? arguments[i] : L"", kHandOffSlotChars);
}

wchar_t** ReadInstanceArgsPayload(HWND sender, const COPYDATASTRUCT* copy, int& count)
{
    count = 0;
    if (copy == nullptr || copy->cbData != sizeof(InstanceArgsPayload) || copy->lpData == nullptr)
        return nullptr;
    if (!IsWindowOfCurrentUser(sender))
        return nullptr;
    const auto* payload = static_cast<const InstanceArgsPayload*>(copy->lpData);
    uint32_t used = payload->count;
    if (used == 0)
        return nullptr;
    if (used > static_cast<uint32_t>(kHandOffSlots))
        used = static_cast<uint32_t>(kHandOffSlots);
    auto** list = static_cast<wchar_t**>(LMalloc(used * sizeof(wchar_t*)));
    if (list == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < used; ++i) {
        list[i] = static_cast<wchar_t*>(LMalloc(kHandOffSlotChars * sizeof(wchar_t)));
        if (list[i] == nullptr) {
            FreeArgumentArray(list, static_cast<int>(i));
            return nullptr;
        }
        // The slot need not be terminated: the copy reads at most 259 units of it.
        CopyRunToBufferW(list[i], payload->slots[i], kHandOffSlotChars - 1, kHandOffSlotChars);
    }
    count = static_cast<int>(used);
    return list;
}

void FreeArgumentArray(wchar_t** arguments, int count)
{
    if (arguments == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        LFree(arguments[i]);
    LFree(arguments);
}

void RestoreAndRaiseWindow(HWND mainWindow)
{
    ShowWindow(mainWindow, IsZoomed(mainWindow) ? SW_SHOWMAXIMIZED : SW_RESTORE);
    SetForegroundWindow(mainWindow);
}

HWND FindInstanceWindow()
{
    return FindWindowW(kInstanceWindowClass, kInstanceWindowTitle);
}

void HandOffToRunningInstance(HWND instanceWindow, int count, const wchar_t* const* arguments)
{
    DWORD processId = 0;
    if (GetWindowThreadProcessId(instanceWindow, &processId) != 0 && processId != 0) {
        TellPipeOwner(processId);
        AllowSetForegroundWindow(processId);
    }
    auto* payload = static_cast<InstanceArgsPayload*>(LMalloc(sizeof(InstanceArgsPayload)));
    if (payload == nullptr)
        return;
    FillInstanceArgsPayload(*payload, count, arguments);
    // The running instance accepts the payload only from a window of a process of this user: a
    // message-only window names this process as the sender.
    HWND sender = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                                  nullptr);
    COPYDATASTRUCT copy = {0, sizeof(InstanceArgsPayload), payload};
    SendMessageW(instanceWindow, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&copy));
    if (sender != nullptr)
        DestroyWindow(sender);
    LFree(payload);
}

void SetCloseWaitForTesting(void (*sleep)(DWORD milliseconds))
{
    g_closeSleep = sleep;
}

bool CloseRunningInstances()
{
    bool posted = false;
    for (int pass = 0; pass < 18; ++pass) {
        HWND found = FindInstanceWindow();
        if (found == nullptr)
            found = FindWindowW(kInstanceChainClass, kInstanceWindowTitle);
        if (found == nullptr)
            break;
        HWND owner = reinterpret_cast<HWND>(GetWindowLongPtrW(found, GWLP_USERDATA));
        if (owner != nullptr) {
            PostMessageW(owner, kMsgCloseNow, 0, 0);
            PostMessageW(owner, WM_CLOSE, 0, 0);
        }
        PostMessageW(found, kMsgCloseNow, 0, 0);
        PostMessageW(found, WM_CLOSE, 0, 0);
        posted = true;
        CloseWait(300);
    }
    if (posted)
        CloseWait(500);
    return true;
}
