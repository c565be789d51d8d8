#include "document/history/UndoHistory.h"

#include "document/history/AutoRecoveryWorker.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LQueuedNotifyDataHandler.h"

#include <cwchar>
#include <new>

// The hidden window through which the worker's requests for one more copy come back to the
// user-interface thread.
class UndoHistory::Notifier : public LQueuedNotifyDataHandler {
public:
    explicit Notifier(UndoHistory* owner) : m_owner(owner) {}
    void OnNotify(WPARAM code, void* data, LPARAM value) override { m_owner->OnNotify(code, data, value); }

private:
    UndoHistory* m_owner;
};

UndoHistory::UndoHistory() = default;

UndoHistory::~UndoHistory()
{
    delete m_worker;
    m_worker = nullptr;
    delete m_notifier;
    m_notifier = nullptr;
    m_document = nullptr;
    DiscardRedo();
    // The base destroys the done actions.
}

void UndoHistory::Record(UndoAction* action, bool wake, bool setCheckpoint)
{
    if (!action)
        return;
    if (wake)
        WakeWorker();
    Add(action);
    if (setCheckpoint) {
        checkpointPosition = GetCount() - 1;
        action->GetName(checkpointName);
    }
}

void UndoHistory::Undo()
{
    UndoAction* action = GetAt(undoneCount);
    if (action) {
        m_undoInProgress = true;
        m_undoing = action;
        m_collapsedUndoing = nullptr;
        action->Undo();
        m_undoInProgress = false;
        m_undoing = nullptr;
        if (m_collapsedUndoing) {
            // A collapse during the Undo unlinked the action: it is gone and not counted as undone.
            delete m_collapsedUndoing;
            m_collapsedUndoing = nullptr;
        } else {
            ++undoneCount;
        }
    }
    WakeWorker();
}

void UndoHistory::Redo()
{
    UndoList::Redo();
    WakeWorker();
}

void UndoHistory::RequestRecoveryCopy()
{
    WakeWorker();
}

void UndoHistory::CollapseSinceCheckpoint()
{
    const uint32_t count = GetCount();
    if (count == checkpointPosition || !checkpointName[0] || count == 0)
        return;
    uint32_t destroyedUndone = 0;
    UndoAction** link = &head;
    for (uint32_t chainPosition = 0; *link; ++chainPosition) {
        UndoAction* action = *link;
        const uint32_t fromOldest = count - 1 - chainPosition;
        if (fromOldest < checkpointPosition)
            break; // older actions are never touched
        wchar_t name[kUndoNameSize];
        action->GetName(name);
        if (std::wcscmp(name, checkpointName) != 0) {
            link = &action->next;
            continue;
        }
        *link = action->next;
        action->next = nullptr;
        if (chainPosition < undoneCount)
            ++destroyedUndone;
        if (m_undoInProgress && action == m_undoing)
            m_collapsedUndoing = action; // destroyed when its Undo has returned
        else
            delete action;
    }
    undoneCount -= destroyedUndone <= undoneCount ? destroyedUndone : undoneCount;
    checkpointName[0] = 0;
    checkpointPosition = GetCount();
}

void UndoHistory::AttachAutoRecovery(ProjectDocument* document)
{
    m_document = document;
    if (m_worker)
        m_worker->WaitUntilIdle();
    AutoRecoveryWorker* worker = new (std::nothrow) AutoRecoveryWorker(document);
    delete m_worker;
    m_worker = worker;
}

bool UndoHistory::IsAtSavedState() const
{
    if (!head)
        return true;
    UndoAction* newestDone = GetAt(undoneCount);
    return newestDone ? newestDone->savedMark : savedBeforeEveryAction;
}

void UndoHistory::MarkSaved()
{
    uint32_t position = 0;
    bool marked = false;
    for (UndoAction* action = head; action; action = action->next, ++position) {
        action->savedMark = position == undoneCount;
        marked = marked || action->savedMark;
    }
    savedBeforeEveryAction = !marked;
}

void UndoHistory::WakeWorker()
{
    if (!IsAutoRecoveryOn())
        return;
    // The window is made on the first wake that finds a copy being written (only such a wake asks the
    // worker for one more copy), which runs on the user-interface thread; a document may be read and
    // attached on a loading thread, whose windows end with it. Most copies never need it.
    if (!m_notifier && m_worker->IsWriting()) {
        m_notifier = new (std::nothrow) Notifier(this);
        if (m_notifier && !m_notifier->Window()) {
            delete m_notifier;
            m_notifier = nullptr;
        }
    }
    m_worker->SetNotifier(m_notifier);
    m_worker->Wake();
}

void UndoHistory::OnNotify(WPARAM code, void*, LPARAM)
{
    if (code == 0)
        WakeWorker();
}
