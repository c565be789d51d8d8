#include "foundation/threads/LThread.h"

#include "foundation/system/FaultHooks.h"

namespace {

// Keeps room on the stack so that a stack overflow can still be reported. The function is missing on
// older systems, so it is looked up at run time.
void GuaranteeStackForFaultReports()
{
    using SetThreadStackGuaranteeFn = BOOL(WINAPI*)(PULONG);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel)
        return;
    auto setGuarantee = reinterpret_cast<SetThreadStackGuaranteeFn>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "SetThreadStackGuarantee")));
    if (setGuarantee) {
        ULONG size = 32768;
        setGuarantee(&size);
    }
}

} // namespace

LThread::LThread() : LThread(nullptr)
{}

LThread::LThread(const char* name) : m_stopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_name(name)
{
    InitializeCriticalSection(&m_lock);
}

LThread::LThread(const char* name, HANDLE lentStopEvent)
        : m_stopEvent(lentStopEvent), m_name(name), m_ownsStopEvent(false)
{
    InitializeCriticalSection(&m_lock);
}

LThread::~LThread()
{
    if (m_thread)
        Stop();
    DeleteCriticalSection(&m_lock);
    if (m_stopEvent && m_ownsStopEvent)
        CloseHandle(m_stopEvent);
}

bool LThread::IsStopRequested()
{
    // A failed wait (no event) reads as a stop, so a body never runs on unchecked.
    return WaitForSingleObject(m_stopEvent, 0) != WAIT_TIMEOUT;
}

LWaitResult SleepUnlessStopped(HANDLE stopEvent, DWORD milliseconds)
{
    return WaitForSingleObject(stopEvent, milliseconds) == WAIT_OBJECT_0 ? LWaitStopped : LWaitDone;
}

LWaitResult WaitUnlessStopped(HANDLE stopEvent, HANDLE handle, DWORD milliseconds)
{
    HANDLE handles[2] = {stopEvent, handle};
    DWORD result = WaitForMultipleObjects(2, handles, FALSE, milliseconds);
    if (result == WAIT_OBJECT_0)
        return LWaitStopped;
    if (result == WAIT_OBJECT_0 + 1)
        return LWaitDone;
    return LWaitTimedOut;
}

LWaitResult WaitAnyUnlessStopped(HANDLE stopEvent, LHandleSet& set, DWORD milliseconds)
{
    DWORD count = set.count > 63 ? 63 : set.count;
    set.handles[count] = stopEvent;
    DWORD result = WaitForMultipleObjects(count + 1, set.handles, FALSE, milliseconds);
    if (result == WAIT_OBJECT_0 + count)
        return LWaitStopped;
    if (result == WAIT_TIMEOUT)
        return LWaitTimedOut;
    return LWaitDone;
}

LWaitResult LThread::Sleep(DWORD milliseconds)
{
    return SleepUnlessStopped(m_stopEvent, milliseconds);
}

LWaitResult LThread::Wait(HANDLE handle, DWORD milliseconds)
{
    return WaitUnlessStopped(m_stopEvent, handle, milliseconds);
}

LWaitResult LThread::WaitAny(LHandleSet& set, DWORD milliseconds)
{
    return WaitAnyUnlessStopped(m_stopEvent, set, milliseconds);
}

bool LThread::Start(int priority)
{
    EnterCriticalSection(&m_lock);
    if (m_thread && m_running.load()) {
        LeaveCriticalSection(&m_lock);
        return true;
    }
    if (m_thread) {
        // The previous body has returned; its thread may still be finishing.
        WaitForSingleObject(m_thread, 1000);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    ResetEvent(m_stopEvent);
    m_running.store(true);
    m_thread = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
    if (m_thread)
        SetThreadPriority(m_thread, priority);
    else
        m_running.store(false);
    bool started = m_thread != nullptr;
    LeaveCriticalSection(&m_lock);
    return started;
}

void LThread::Stop()
{
    if (!m_thread)
        return;
    SetEvent(m_stopEvent);
    SetThreadPriority(m_thread, GetThreadPriority(GetCurrentThread()));
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
}

DWORD WINAPI LThread::ThreadProc(void* parameter)
{
    LThread* thread = static_cast<LThread*>(parameter);
    RegisterThreadName(thread->m_name);
    GuaranteeStackForFaultReports();
    thread->Run();
    thread->m_running.store(false);
    // The owner may free the object from here on: touch nothing of it.
    UnregisterThreadName();
    return 0;
}
