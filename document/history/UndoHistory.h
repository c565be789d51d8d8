#pragma once
// UndoHistory: a project's undo list with three additions.
// - A checkpoint: a run of like steps (the editor's selection changes) recorded after it leaves the
//   history at once with CollapseSinceCheckpoint.
// - The saved-state marks: the newest done action when the project was saved carries the action's
//   saved mark, or the list's savedBeforeEveryAction flag when no action was done then.
// - Auto-recovery: once attached to a document, every recorded change (when asked), undo and redo
//   has the document serialised on this thread and written as a recovery copy by a worker thread.
//
// Every operation runs on the user-interface thread.
#include "document/history/UndoAction.h"

#include <windows.h>

#include <cstdint>

class AutoRecoveryWorker;
class ProjectDocument;

class UndoHistory : public UndoList {
public:
    // Counted from the oldest action (0 = oldest); with an empty name there is no checkpoint.
    uint32_t checkpointPosition = 0;
    wchar_t checkpointName[kUndoNameSize] = {};

    UndoHistory();
    // Stops a copy being written (waiting until it has ended), drops the re-wakes still queued, then
    // destroys every action.
    ~UndoHistory() override;

    // Takes ownership of the action (null is ignored). With wake, a recovery copy is asked for first
    // (the change is already applied); the action is then added, discarding the undone actions. With
    // setCheckpoint the new action becomes the checkpoint, by position and name.
    void Record(UndoAction* action, bool wake, bool setCheckpoint);
    // One undo or redo step, then a recovery copy.
    void Undo() override;
    void Redo() override;
    // A recovery copy when auto-recovery is on.
    void RequestRecoveryCopy();
    // Destroys every action at or after the checkpoint position whose name equals the checkpoint's
    // (case-sensitive); older actions stay even when their name matches. The undone count falls by
    // the undone actions destroyed, and the checkpoint is cleared. Nothing without a checkpoint or
    // when nothing was recorded since it. An action whose own Undo led here is destroyed once that
    // Undo has returned, and is then not counted as undone.
    void CollapseSinceCheckpoint();

    // Binds the history to the document whose recovery copies it asks for and gives it a new worker,
    // after the old one's running copy has ended. When no worker can be had auto-recovery is off.
    void AttachAutoRecovery(ProjectDocument* document);
    bool IsAutoRecoveryOn() const { return m_document && m_worker; }
    ProjectDocument* GetDocument() const { return m_document; }
    AutoRecoveryWorker* GetWorker() const { return m_worker; }

    // True when the project is in the state of its last save; true for an empty list (a project that
    // has recorded nothing counts as saved).
    bool IsAtSavedState() const;
    // Records the current state as the saved one.
    void MarkSaved();

    // Code 0 (the worker's request for one more copy) wakes the worker again; other codes are ignored.
    void OnNotify(WPARAM code, void* data, LPARAM value);

private:
    class Notifier;
    // Wakes the worker when auto-recovery is on.
    void WakeWorker();

    Notifier* m_notifier = nullptr; // made by the first wake during a copy, on the user-interface thread
    ProjectDocument* m_document = nullptr;
    AutoRecoveryWorker* m_worker = nullptr;
    bool m_undoInProgress = false;
    UndoAction* m_undoing = nullptr;          // the action whose Undo is running
    UndoAction* m_collapsedUndoing = nullptr; // that action, unlinked by a collapse during its Undo
};
