#pragma once
// AutoRecoveryWorker: writes a document's recovery copy on a thread of its own.
//
// Wake runs on the user-interface thread: when no copy is being written it serialises the document
// there (so the worker never reads layers, elements or their bitmaps) and starts the thread, which
// only writes those bytes to the document's recovery path. A wake while a copy is being written
// cancels it and marks one more copy as pending; when the run ends it posts code 0 to the history's
// notification handler, whose OnNotify wakes the worker again on the user-interface thread. So a
// stream of quick changes costs cancelled copies and ends with one complete copy of the last state.
#include "foundation/memory/LBuffer.h"
#include "foundation/threads/LThread.h"

#include <atomic>
#include <cstdint>

class LQueuedNotifyDataHandler;
class ProjectDocument;

class AutoRecoveryWorker : public LThread {
public:
    // Neither the document nor the handler is owned; both outlive the worker.
    AutoRecoveryWorker(ProjectDocument* document, LQueuedNotifyDataHandler* notifier);
    // Stops a copy being written and waits for its thread.
    ~AutoRecoveryWorker() override;

    // User-interface thread: starts a copy, or cancels the one being written and asks for another.
    void Wake();
    // Waits, without a stop request, until a running copy has ended.
    void WaitUntilIdle();
    // Stops a copy being written and drops a pending one (a save has made the copy needless): once it
    // returns no run of this worker writes the file again until the next wake.
    void Cancel();
    // A copy is being written (set when it starts, cleared when its run has read the pending flag).
    bool IsWriting();
    bool IsPending();
    // Copies that reached the disk and runs that ended cancelled or failed.
    uint32_t CompletedCopies() const { return m_completed.load(); }
    uint32_t CancelledCopies() const { return m_cancelled.load(); }

    void Run() override;

private:
    ProjectDocument* m_document;
    LQueuedNotifyDataHandler* m_notifier;
    CRITICAL_SECTION m_stateLock;
    bool m_writing = false;
    bool m_pending = false;
    LBuffer m_bytes;                      // the serialised document; the thread's while it writes
    wchar_t m_path[260] = {};             // where the running copy goes
    std::atomic<uint32_t> m_completed{0}; // written by the worker, read by the user-interface thread
    std::atomic<uint32_t> m_cancelled{0};
};

// Tests: every run waits on this event (a stop request ends the wait) before writing, so a test can
// hold a copy "being written". Null (the default) lets runs write at once. Returns the previous one.
HANDLE SetRecoveryWriteGateForTesting(HANDLE gate);
