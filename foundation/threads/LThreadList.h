// Runs self-deleting threads (one per pipe client, for instance). A thread whose body returns unlinks
// and deletes itself; StopAll stops and deletes the threads still running.
#pragma once

#include "foundation/threads/LThread.h"

class LThreadList {
public:
    LThreadList();
    // Stops and deletes every thread still running.
    ~LThreadList();
    LThreadList(const LThreadList&) = delete;
    LThreadList& operator=(const LThreadList&) = delete;

    // Takes ownership of thread and runs its body at normal priority. When the thread cannot be
    // created the object is deleted and the result is false.
    bool StartThread(LDeletableThread* thread);
    // Sets the stop event of every listed thread.
    void SignalAll();
    // Signals every thread, then joins and deletes them one by one until the list is empty.
    void StopAll();
    bool IsEmpty();

private:
    static DWORD WINAPI ListThreadProc(void* parameter);
    // Unlinks thread under the lock held by the caller; false when it was not linked.
    bool UnlinkLocked(LDeletableThread* thread);

    LDeletableThread* m_head = nullptr;
    CRITICAL_SECTION m_lock;
};
