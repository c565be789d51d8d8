// EditCycle: the editor's edit cycle. Every change to an open project runs between BeginEdit, which
// stops the background render thread and holds it with an EditGuard, and CommitEdit, which schedules
// a RenderJob of the current document's project. The render thread's results come back through the
// cycle's hidden notification window on the user-interface thread, where the rendered images go to
// the canvas through the host.
//
// The job list, the render-running flag, the flatten request and RenderIdleEvent belong to the
// user-interface thread; the thread shares only its current job.
#pragma once

#include "editor/edit/FlattenRequest.h"
#include "editor/edit/ProjectRenderThread.h"
#include "foundation/threads/LQueuedNotifyDataHandler.h"

#include <windows.h>

#include <cstdint>
#include <memory>

class Layer;
class LImage;
class PaintValue;
class Project;
class RasterTarget;
class ProjectDocument;
class RenderJob;
class Tool;

// What the cycle asks of the editor around it.
class EditCycleHost {
public:
    virtual ~EditCycleHost() = default;
    // The current document, or null.
    virtual ProjectDocument* CurrentDocument() = 0;
    // The layer the canvas draws live (renders are split there), or null.
    virtual Layer* LiveLayer() { return nullptr; }
    // The tool passed to the blend-backdrop refresh, or null.
    virtual Tool* BackdropTool() { return nullptr; }
    // The paint drawn under every layer in place of the project's background (the background dialog's
    // preview), or null.
    virtual const PaintValue* BackgroundPaint() const { return nullptr; }
    // Whether the backdrop of the last commit holds a background paint.
    virtual void SetBackdropPainted(bool) {}
    // A finished render of the current document: the lower image (background and the layers below
    // the live one) and the upper image (the layers above it, or null), split at that layer (null: the
    // lower image holds every layer). The host may take the images.
    virtual void ShowRender(LImage& lower, LImage* upper, Layer* splitLayer) = 0;
    // The pending view action after a shown render: 1 zoom to fit, 2 the canvas's follow-up.
    virtual void RunViewAction(int32_t) {}
    // A flattened image is ready for the request's follow-up mode.
    virtual void OnFlattenDone(int32_t, LImage&) {}
    // Progress of a worker, 0 to 1, when no flatten request takes it.
    virtual void ShowProgress(double) {}
    // After every result: refresh the command states.
    virtual void RefreshCommandStates() {}
};

class EditCycle : private LQueuedNotifyDataHandler {
public:
    // Creates the hidden window (user-interface thread), the render thread and RenderIdleEvent.
    explicit EditCycle(EditCycleHost& host);
    // Stops the render thread for good and deletes every job.
    ~EditCycle() override;
    EditCycle(const EditCycle&) = delete;
    EditCycle& operator=(const EditCycle&) = delete;

    // Puts a new guard into the slot (releasing one already there) and answers the current document.
    // Waits until a running render has stopped.
    ProjectDocument* BeginEdit(std::unique_ptr<EditGuard>& slot);
    // Schedules a render of the current document (after every change, and for a fresh render).
    void CommitEdit();
    // A worker's result on the user-interface thread: 28 progress (per mille), 4 done, 5 failed,
    // 6 cancelled with the job. A job that is no longer listed counts as cancelled and is never read.
    void OnWorkerResult(WPARAM code, LPARAM value);
    // Deletes every job of the document (closing it); a later result of a deleted job is ignored.
    void RemoveDocumentJobs(ProjectDocument* document);

    // The flatten request: while one exists every commit renders the whole project unsplit.
    FlattenRequest* GetFlattenRequest() const { return m_flatten.get(); }
    void SetFlattenRequest(std::unique_ptr<FlattenRequest> request) { m_flatten = std::move(request); }

    void SetPendingViewAction(int32_t action) { m_pendingViewAction = action; }
    int32_t PendingViewAction() const { return m_pendingViewAction; }
    void SuppressToolOnce() { m_suppressTool = true; }

    bool IsRenderRunning() const { return m_renderRunning; }
    HANDLE RenderIdleEvent() const { return m_idleEvent; }
    ProjectRenderThread* RenderThread() { return m_thread.get(); }
    HWND NotifyWindow() const { return Window(); }
    RenderJob* Jobs() const { return m_jobs; }
    int32_t CountJobs(const ProjectDocument* document) const;
    bool IsListed(const RenderJob* job) const;

private:
    void OnNotify(WPARAM code, void* data, LPARAM value) override;
    RenderJob* MakeJob(ProjectDocument* document);
    // Clears the job's lower target to the backdrop: the host's background paint, else the project's
    // background colour. True when the host's paint was drawn.
    bool PaintBackdrop(RasterTarget& target, const Project& project);
    // Paints a job that has not started over the backdrop as it is now (its lower target is still blank).
    void RepaintBackdrop(RenderJob& job);
    void HandToThread(RenderJob* job);
    void Unlink(RenderJob* job);

    EditCycleHost& m_host;
    std::unique_ptr<ProjectRenderThread> m_thread;
    RenderJob* m_jobs = nullptr; // newest first, owned
    std::unique_ptr<FlattenRequest> m_flatten;
    std::unique_ptr<FlattenRequest> m_parkedFlatten; // done, deleted with the next one or the cycle
    HANDLE m_idleEvent = nullptr;
    bool m_renderRunning = false;
    bool m_suppressTool = false;
    int32_t m_pendingViewAction = 0;
};
