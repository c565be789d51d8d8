#include "document/history/AutoRecoveryWorker.h"

#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "document/project/RecoveryCopy.h"
#include "foundation/files/LFile.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LQueuedNotifyDataHandler.h"
#include "foundation/threads/TaskResult.h"

#include <atomic>

namespace {

std::atomic<HANDLE> g_writeGate{nullptr};

} // namespace

HANDLE SetRecoveryWriteGateForTesting(HANDLE gate)
{
    return g_writeGate.exchange(gate);
}

AutoRecoveryWorker::AutoRecoveryWorker(ProjectDocument* document) : m_document(document)
{
    InitializeCriticalSection(&m_stateLock);
}

void AutoRecoveryWorker::SetNotifier(LQueuedNotifyDataHandler* notifier)
{
    EnterCriticalSection(&m_stateLock);
    m_notifier = notifier;
    LeaveCriticalSection(&m_stateLock);
}

AutoRecoveryWorker::~AutoRecoveryWorker()
{
    Stop();
    DeleteCriticalSection(&m_stateLock);
}

bool AutoRecoveryWorker::IsWriting()
{
    EnterCriticalSection(&m_stateLock);
    bool writing = m_writing;
    LeaveCriticalSection(&m_stateLock);
    return writing;
}

bool AutoRecoveryWorker::IsPending()
{
    EnterCriticalSection(&m_stateLock);
    bool pending = m_pending;
    LeaveCriticalSection(&m_stateLock);
    return pending;
}

void AutoRecoveryWorker::WaitUntilIdle()
{
    if (m_thread)
        WaitForSingleObject(m_thread, INFINITE);
}

void AutoRecoveryWorker::Cancel()
{
    m_heldBack = false;
    EnterCriticalSection(&m_stateLock);
    m_pending = false;
    LeaveCriticalSection(&m_stateLock);
    Stop();
}

void AutoRecoveryWorker::Pause()
{
    if (!IsWriting())
        return;
    m_heldBack = true;
    EnterCriticalSection(&m_stateLock);
    m_pending = false; // this request is the edit's now: Resume makes it
    LeaveCriticalSection(&m_stateLock);
    Stop();
}

void AutoRecoveryWorker::Resume()
{
    if (!m_heldBack)
        return;
    m_heldBack = false;
    Wake();
}

void AutoRecoveryWorker::Wake()
{
    if (m_document && m_document->IsEditing()) {
        m_heldBack = true;
        return;
    }
    EnterCriticalSection(&m_stateLock);
    if (m_writing) {
        // The run reads the flag under the same lock when it ends, so this request is never lost.
        m_pending = true;
        SetEvent(m_stopEvent);
        LeaveCriticalSection(&m_stateLock);
        return;
    }
    LeaveCriticalSection(&m_stateLock);
    // A run that has already read its pending flag may still be leaving its thread.
    WaitUntilIdle();
    if (!m_document || !FixRecoveryPath(*m_document))
        return;
    CopyToBufferW(m_path, m_document->recoveryPath, 260);
    EnterCriticalSection(&m_stateLock);
    m_writing = true;
    LeaveCriticalSection(&m_stateLock);
    if (!Start(0)) {
        EnterCriticalSection(&m_stateLock);
        m_writing = false;
        LeaveCriticalSection(&m_stateLock);
        m_bytes.Free();
    }
}

void AutoRecoveryWorker::Run()
{
    bool written = false;
    if (HANDLE gate = g_writeGate.load())
        Wait(gate, INFINITE); // a stop request ends the wait, and the check below cancels
    // The document is read here, beside the user-interface thread, which edits it only inside an
    // edit scope, and that stops this run first.
    if (!IsStopRequested() && SaveProjectFile(*m_document, this, m_bytes) == kTaskDone && !IsStopRequested())
        written = SaveBufferToFile(m_path, m_bytes.data, m_bytes.size);
    if (written)
        ++m_completed;
    else
        ++m_cancelled;
    m_bytes.Free();

    EnterCriticalSection(&m_stateLock);
    bool pending = m_pending;
    m_pending = false;
    m_writing = false;
    LQueuedNotifyDataHandler* notifier = m_notifier;
    LeaveCriticalSection(&m_stateLock);
    if (pending && notifier)
        notifier->PostCode(0);
}
