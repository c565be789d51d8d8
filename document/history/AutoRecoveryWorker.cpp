#include "document/history/AutoRecoveryWorker.h"

#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "document/project/RecoveryCopy.h"
#include "foundation/files/LFile.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LQueuedNotifyDataHandler.h"
#include "foundation/threads/TaskResult.h"

#include <atomic>
#include <deque>

namespace {

std::atomic<HANDLE> g_writeGate{nullptr};

// How long a copy waits in the queue for more changes before it reads the document.
constexpr DWORD kSettleMs = 100;

// The program's recovery thread: runs the copies the workers hand over, oldest first, one at a time,
// each once it has waited its settling time. Made on the first copy and kept for the rest of the run;
// its wait ends with the process.
class RecoveryCopyRunner : public LThread {
public:
    RecoveryCopyRunner()
    {
        InitializeCriticalSection(&m_queueLock);
        InitializeConditionVariable(&m_queued);
    }

    // False when the thread cannot be started; the copy is then not queued.
    bool Queue(AutoRecoveryWorker* worker)
    {
        EnterCriticalSection(&m_queueLock);
        const bool running = IsRunning() || Start(0);
        if (running) {
            m_jobs.push_back({worker, GetTickCount() + kSettleMs});
            WakeConditionVariable(&m_queued);
        }
        LeaveCriticalSection(&m_queueLock);
        return running;
    }

    // Takes the worker's copy out of the queue when the thread has not taken it yet; true when it did.
    bool Withdraw(AutoRecoveryWorker* worker)
    {
        EnterCriticalSection(&m_queueLock);
        bool found = false;
        for (auto job = m_jobs.begin(); job != m_jobs.end(); ++job) {
            if (job->worker == worker) {
                m_jobs.erase(job);
                found = true;
                break;
            }
        }
        LeaveCriticalSection(&m_queueLock);
        return found;
    }

    void Run() override
    {
        EnterCriticalSection(&m_queueLock);
        for (;;) {
            if (m_jobs.empty()) {
                SleepConditionVariableCS(&m_queued, &m_queueLock, INFINITE);
                continue;
            }
            // Jobs are due in the order they came.
            const auto wait = static_cast<int32_t>(m_jobs.front().due - GetTickCount());
            if (wait > 0) {
                SleepConditionVariableCS(&m_queued, &m_queueLock, static_cast<DWORD>(wait));
                continue;
            }
            AutoRecoveryWorker* worker = m_jobs.front().worker;
            m_jobs.pop_front();
            LeaveCriticalSection(&m_queueLock);
            // The worker may be freed as soon as its copy has ended: nothing of it is touched after.
            worker->Run();
            EnterCriticalSection(&m_queueLock);
        }
    }

private:
    struct Job {
        AutoRecoveryWorker* worker;
        DWORD due; // tick count
    };
    CRITICAL_SECTION m_queueLock;
    CONDITION_VARIABLE m_queued;
    std::deque<Job> m_jobs;
};

// Never freed: the thread may still wait on it while the process ends.
RecoveryCopyRunner& Runner()
{
    static RecoveryCopyRunner* runner = new RecoveryCopyRunner;
    return *runner;
}

} // namespace

HANDLE SetRecoveryWriteGateForTesting(HANDLE gate)
{
    return g_writeGate.exchange(gate);
}

AutoRecoveryWorker::AutoRecoveryWorker(ProjectDocument* document)
        : m_document(document), m_idle(CreateEventW(nullptr, TRUE, TRUE, nullptr))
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
    StopCopy();
    if (m_idle)
        CloseHandle(m_idle);
    DeleteCriticalSection(&m_stateLock);
}

void AutoRecoveryWorker::StopCopy()
{
    if (!m_handedOver)
        return;
    m_handedOver = false;
    m_stopRaised = true;
    SetEvent(m_stopEvent);
    if (!Runner().Withdraw(this)) {
        WaitUntilIdle();
        return;
    }
    // Taken out before it began: it ends here as a cancelled copy.
    ++m_cancelled;
    m_bytes.Free();
    EnterCriticalSection(&m_stateLock);
    m_writing = false;
    LeaveCriticalSection(&m_stateLock);
    SetEvent(m_idle);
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
    if (m_idle)
        WaitForSingleObject(m_idle, INFINITE);
}

void AutoRecoveryWorker::Cancel()
{
    m_heldBack = false;
    EnterCriticalSection(&m_stateLock);
    m_pending = false;
    LeaveCriticalSection(&m_stateLock);
    StopCopy();
}

void AutoRecoveryWorker::Pause()
{
    if (!IsWriting())
        return;
    m_heldBack = true;
    EnterCriticalSection(&m_stateLock);
    m_pending = false; // this request is the edit's now: Resume makes it
    LeaveCriticalSection(&m_stateLock);
    StopCopy();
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
        m_stopRaised = true;
        SetEvent(m_stopEvent);
        LeaveCriticalSection(&m_stateLock);
        return;
    }
    LeaveCriticalSection(&m_stateLock);
    if (!m_idle || !m_document)
        return;
    // A run that has already read its pending flag may still be ending.
    if (m_handedOver)
        WaitUntilIdle();
    if (m_stopRaised)
        ResetEvent(m_stopEvent);
    m_stopRaised = false;
    ResetEvent(m_idle);
    EnterCriticalSection(&m_stateLock);
    m_writing = true;
    LeaveCriticalSection(&m_stateLock);
    m_handedOver = Runner().Queue(this);
    if (!m_handedOver) {
        EnterCriticalSection(&m_stateLock);
        m_writing = false;
        LeaveCriticalSection(&m_stateLock);
        m_bytes.Free();
        SetEvent(m_idle);
    }
}

void AutoRecoveryWorker::Run()
{
    bool written = false;
    if (HANDLE gate = g_writeGate.load())
        Wait(gate, INFINITE); // a stop request ends the wait, and the check below cancels
    // The document, and its path, are read here beside the user-interface thread, which edits it only
    // inside an edit scope, and that stops this run first. The name is reserved here too, off that thread.
    if (!IsStopRequested() && FixRecoveryPath(*m_document)) {
        CopyToBufferW(m_path, m_document->recoveryPath, 260);
        if (SaveProjectFile(*m_document, this, m_bytes) == kTaskDone && !IsStopRequested())
            written = SaveBufferToFile(m_path, m_bytes.data, m_bytes.size);
    }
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
    // The owner may free the worker from here on.
    SetEvent(m_idle);
}
