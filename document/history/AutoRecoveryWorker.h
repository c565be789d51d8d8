#pragma once
// AutoRecoveryWorker: writes a document's recovery copy beside the user-interface thread.
//
// Wake runs on the user-interface thread: when no copy is being written it hands one to the
// program's one recovery thread, which lets it wait 100 ms for the burst of changes to settle, fixes the
// document's recovery path (reserving the file), serialises the document (every project, layer and
// element) into memory and writes the bytes to that path. The thread is started on the first copy of
// the run and serves every document's worker, one copy at a time: a thread start costs milliseconds
// under Wine, more than a small document's whole copy. Serialising a large project costs more than a
// frame, so it is the worker's: the document's edit scope (ProjectDocument::BeginEdit) keeps
// the two apart. An edit that begins stops a running copy (Pause) and a wake during an edit only
// notes the request, so no copy reads the document while it changes; the edit's end (Resume) starts
// the copy it held back. A wake while a copy is being written cancels it and marks one more copy as
// pending; when the run ends it posts code 0 to the history's notification handler, whose OnNotify
// wakes the worker again on the user-interface thread. So a stream of quick changes costs cancelled
// copies and ends with one complete copy of the last state.
#include "foundation/memory/LBuffer.h"
#include "foundation/threads/LThread.h"

#include <atomic>
#include <cstdint>

class LQueuedNotifyDataHandler;
class ProjectDocument;

class AutoRecoveryWorker : public LThread {
public:
    // The document is not owned and outlives the worker.
    explicit AutoRecoveryWorker(ProjectDocument* document);
    // Stops a copy being written and waits until it has ended.
    ~AutoRecoveryWorker() override;

    // Where a run that ends with a pending request posts code 0 (not owned; it outlives the worker).
    // Without one the request is dropped. Set on the user-interface thread before a wake.
    void SetNotifier(LQueuedNotifyDataHandler* notifier);
    // User-interface thread: starts a copy, or cancels the one being written and asks for another;
    // during an edit of the document the request waits for Resume.
    void Wake();
    // User-interface thread, when an edit of the document begins: a copy being written is stopped
    // (waiting until it has ended) and asked for again at Resume.
    void Pause();
    // User-interface thread, when the edit has ended: starts the copy asked for during it.
    void Resume();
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

    // One copy; the recovery thread runs it.
    void Run() override;

private:
    // Stops the copy being written or waiting for the recovery thread, and waits until it has ended.
    void StopCopy();

    ProjectDocument* m_document;
    LQueuedNotifyDataHandler* m_notifier = nullptr; // under the state lock
    CRITICAL_SECTION m_stateLock;
    bool m_writing = false;
    bool m_pending = false;
    bool m_heldBack = false;   // a copy asked for during an edit; user-interface thread only
    bool m_handedOver = false; // a copy was queued since the last wait for its end; user-interface thread only
    bool m_stopRaised = false; // the stop event is set; it is set and reset on the user-interface thread only
    HANDLE m_idle;             // manual reset: set while no copy is queued or being written
    LBuffer m_bytes;           // the serialised document; the thread's while it runs
    wchar_t m_path[260] = {};  // where the running copy goes
    std::atomic<uint32_t> m_completed{0}; // written by the worker, read by the user-interface thread
    std::atomic<uint32_t> m_cancelled{0};
};

// Tests: every run waits on this event (a stop request ends the wait) before writing, so a test can
// hold a copy "being written". Null (the default) lets runs write at once. Returns the previous one.
HANDLE SetRecoveryWriteGateForTesting(HANDLE gate);
