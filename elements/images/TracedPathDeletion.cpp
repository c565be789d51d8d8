#include "elements/images/TracedPathDeletion.h"

#include "elements/images/ImageProperties.h"
#include "foundation/threads/LThread.h"

#include <new>

namespace {

struct QueuedList {
    QueuedList* next = nullptr;
    Element* chain = nullptr;
};

// Takes one queued list at a time under its lock and deletes it outside the lock; with the queue
// empty it waits for the next release. It is started by the first release, at the lowest priority,
// and stopped by the program's end, which deletes what is left.
class BackgroundPollThread : public LThread {
public:
    BackgroundPollThread()
    {
        InitializeCriticalSection(&m_queueLock);
        m_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    }
    ~BackgroundPollThread() override
    {
        Stop();
        for (QueuedList* node = m_head; node;) {
            QueuedList* next = node->next;
            TracedPathList::DeleteChain(node->chain);
            delete node;
            node = next;
        }
        if (m_wake)
            CloseHandle(m_wake);
        DeleteCriticalSection(&m_queueLock);
    }

    void Push(QueuedList* node)
    {
        EnterCriticalSection(&m_queueLock);
        node->next = m_head;
        m_head = node;
        ++m_pending;
        LeaveCriticalSection(&m_queueLock);
        if (m_wake && Start(-2)) {
            SetEvent(m_wake);
            return;
        }
        // No thread: the caller's thread does the work.
        DeleteQueued();
    }

    bool IsBusy()
    {
        EnterCriticalSection(&m_queueLock);
        const bool busy = m_pending != 0;
        LeaveCriticalSection(&m_queueLock);
        return busy;
    }

    void Run() override
    {
        do {
            DeleteQueued();
        } while (Wait(m_wake, INFINITE) == 0);
    }

private:
    void DeleteQueued()
    {
        for (;;) {
            EnterCriticalSection(&m_queueLock);
            QueuedList* node = m_head;
            if (node)
                m_head = node->next;
            LeaveCriticalSection(&m_queueLock);
            if (!node)
                return;
            TracedPathList::DeleteChain(node->chain);
            delete node;
            EnterCriticalSection(&m_queueLock);
            --m_pending;
            LeaveCriticalSection(&m_queueLock);
            ::Sleep(0);
        }
    }

    CRITICAL_SECTION m_queueLock;
    HANDLE m_wake = nullptr;
    QueuedList* m_head = nullptr;
    uint32_t m_pending = 0; // queued or being deleted
};

BackgroundPollThread& DeletionThread()
{
    static BackgroundPollThread thread;
    return thread;
}

} // namespace

void ReleaseTracedPathList(Element* chain)
{
    if (!chain)
        return;
    auto* node = new (std::nothrow) QueuedList();
    if (!node) {
        TracedPathList::DeleteChain(chain);
        return;
    }
    node->chain = chain;
    DeletionThread().Push(node);
}

void FlushTracedPathDeletion()
{
    while (DeletionThread().IsBusy())
        ::Sleep(1);
}
