#include "foundation/threads/LThreadList.h"

#include "foundation/system/FaultHooks.h"

LThreadList::LThreadList()
{
    InitializeCriticalSection(&m_lock);
}

LThreadList::~LThreadList()
{
    StopAll();
    DeleteCriticalSection(&m_lock);
    while (m_head) {
        LDeletableThread* thread = m_head;
        m_head = thread->m_nextInList;
        delete thread;
    }
}

bool LThreadList::UnlinkLocked(LDeletableThread* thread)
{
    for (LDeletableThread** link = &m_head; *link; link = &(*link)->m_nextInList) {
        if (*link == thread) {
            *link = thread->m_nextInList;
            thread->m_nextInList = nullptr;
            return true;
        }
    }
    return false;
}

bool LThreadList::StartThread(LDeletableThread* thread)
{
    if (!thread)
        return false;
    EnterCriticalSection(&m_lock);
    thread->m_nextInList = m_head;
    m_head = thread;
    thread->m_list = this;
    LeaveCriticalSection(&m_lock);

    thread->m_running.store(true);
    HANDLE handle = CreateThread(nullptr, 0, ListThreadProc, thread, CREATE_SUSPENDED, nullptr);
    if (!handle) {
        EnterCriticalSection(&m_lock);
        UnlinkLocked(thread);
        LeaveCriticalSection(&m_lock);
        thread->m_running.store(false);
        delete thread;
        return false;
    }
    EnterCriticalSection(&m_lock);
    thread->m_thread = handle;
    LeaveCriticalSection(&m_lock);
    SetThreadPriority(handle, THREAD_PRIORITY_NORMAL);
    ResumeThread(handle);
    return true;
}

void LThreadList::SignalAll()
{
    EnterCriticalSection(&m_lock);
    for (LDeletableThread* thread = m_head; thread; thread = thread->m_nextInList)
        SetEvent(thread->m_stopEvent);
    LeaveCriticalSection(&m_lock);
}

void LThreadList::StopAll()
{
    SignalAll();
    for (;;) {
        EnterCriticalSection(&m_lock);
        LDeletableThread* thread = m_head;
        if (thread) {
            m_head = thread->m_nextInList;
            thread->m_nextInList = nullptr;
        }
        LeaveCriticalSection(&m_lock);
        if (!thread)
            break;
        // Outside the lock: the ending thread takes it to unlink itself.
        thread->Stop();
        delete thread;
    }
}

bool LThreadList::IsEmpty()
{
    EnterCriticalSection(&m_lock);
    bool empty = m_head == nullptr;
    LeaveCriticalSection(&m_lock);
    return empty;
}

DWORD WINAPI LThreadList::ListThreadProc(void* parameter)
{
    LDeletableThread* thread = static_cast<LDeletableThread*>(parameter);
    RegisterThreadName(thread->m_name);
    thread->Run();
    thread->m_running.store(false);

    LThreadList* list = thread->m_list;
    EnterCriticalSection(&list->m_lock);
    bool linked = list->UnlinkLocked(thread);
    if (linked) {
        // Nobody else will join this thread: it closes its own handle and deletes its object.
        CloseHandle(thread->m_thread);
        thread->m_thread = nullptr;
    }
    LeaveCriticalSection(&list->m_lock);
    // When StopAll already took the thread, it joins and deletes it; leave the object alone.
    if (linked)
        delete thread;
    UnregisterThreadName();
    return 0;
}
