#include "editor/edit/EditCycle.h"

#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/records/EffectStyles.h"
#include "document/records/PaintValue.h"
#include "editor/edit/RenderJob.h"
#include "foundation/threads/LNullTaskContext.h"
#include "targets/raster/RasterTarget.h"

#include <new>

EditCycle::EditCycle(EditCycleHost& host) : m_host(host)
{
    m_thread.reset(new (std::nothrow) ProjectRenderThread());
    m_idleEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (m_thread)
        m_thread->SetNotifyHandler(this);
}

EditCycle::~EditCycle()
{
    if (m_thread) {
        m_thread->SetClosing();
        m_thread->Stop();
        m_thread.reset();
    }
    while (m_jobs) {
        RenderJob* job = m_jobs;
        m_jobs = job->next;
        delete job;
    }
    if (m_idleEvent)
        CloseHandle(m_idleEvent);
}

ProjectDocument* EditCycle::BeginEdit(std::unique_ptr<EditGuard>& slot)
{
    // The new guard is made (stopping the thread) before the old one goes, so the thread cannot
    // start in between.
    slot.reset(new (std::nothrow) EditGuard(m_thread.get()));
    return m_host.CurrentDocument();
}

bool EditCycle::IsListed(const RenderJob* job) const
{
    for (const RenderJob* item = m_jobs; item; item = item->next)
        if (item == job)
            return true;
    return false;
}

int32_t EditCycle::CountJobs(const ProjectDocument* document) const
{
    int32_t count = 0;
    for (const RenderJob* item = m_jobs; item; item = item->next)
        count += item->document == document ? 1 : 0;
    return count;
}

void EditCycle::HandToThread(RenderJob* job)
{
    m_thread->StartJob(job);
    m_renderRunning = true;
    if (m_idleEvent)
        ResetEvent(m_idleEvent);
}

bool EditCycle::PaintBackdrop(RasterTarget& target, const Project& project)
{
    LImage& image = *target.GetImage();
    const PaintValue* paint = m_host.BackgroundPaint();
    // A plain colour stands in for the project's background colour and alpha.
    if (paint && !paint->IsGradient() && !paint->IsPattern()) {
        const uint32_t colour = paint->colour;
        image.Fill(static_cast<uint32_t>(paint->alpha) << 24 | (colour & 0xFFu) << 16 | (colour & 0xFF00u) |
                   (colour >> 16 & 0xFFu));
        return true;
    }
    image.Fill(project.background);
    if (!paint)
        return false;
    // A gradient or picture covers the page over the project's background.
    RectRecord record;
    record.strokeWidth = 0.0f;
    record.stroke = PaintValue::FromColour(LColor{0, 0});
    record.bounds = LRectF{0.0f, 0.0f, static_cast<float>(project.width), static_cast<float>(project.height)};
    PaintValue fill = PaintValue::Copy(*paint);
    record.fill = &fill;
    int status = 0;
    LNullTaskContext task;
    target.FillRect(&status, &task, &record);
    return true;
}

void EditCycle::RepaintBackdrop(RenderJob& job)
{
    const Project* project = job.document ? job.document->currentProject : nullptr;
    LImage* image = job.lowerTarget ? job.lowerTarget->GetImage() : nullptr;
    if (project && image && image->format.width == project->width && image->format.height == project->height)
        m_host.SetBackdropPainted(PaintBackdrop(*job.lowerTarget, *project));
}

RenderJob* EditCycle::MakeJob(ProjectDocument* document)
{
    Project* project = document->currentProject;
    auto* job = new (std::nothrow) RenderJob();
    if (!job)
        return nullptr;
    job->document = document;
    if (m_flatten) {
        job->flattenRequest = m_flatten.get();
    } else {
        job->splitLayer = m_host.LiveLayer();
    }
    const int width = project ? project->width : 0;
    const int height = project ? project->height : 0;
    if (project && width > 0 && height > 0) {
        job->lowerTarget.reset(new (std::nothrow) RasterTarget(width, height));
        if (job->lowerTarget && job->lowerTarget->GetImage()->IsValid())
            m_host.SetBackdropPainted(PaintBackdrop(*job->lowerTarget, *project));
        else
            job->lowerTarget.reset();
        // Only a split render has layers above the live one to draw apart; without a split layer the
        // lower pass draws every layer already.
        if (job->lowerTarget && job->splitLayer && project->GetLastLayer() != job->splitLayer) {
            job->upperTarget.reset(new (std::nothrow) RasterTarget(width, height));
            if (job->upperTarget && job->upperTarget->GetImage()->IsValid())
                job->upperTarget->GetImage()->Fill(0);
            else
                job->lowerTarget.reset(); // a missing upper pass would leave layers out: render none
        }
    }
    return job;
}

void EditCycle::CommitEdit()
{
    ProjectDocument* document = m_host.CurrentDocument();
    if (!document || !m_thread)
        return;
    Tool* tool = m_suppressTool ? nullptr : m_host.BackdropTool();
    m_suppressTool = false;
    (void)tool; // the backdrop refresh works on the whole project
    if (Project* project = document->currentProject) {
        LNullTaskContext task;
        project->RefreshBlendBackdrops(&task);
    }
    for (RenderJob* job = m_jobs; job; job = job->next) {
        if (job->document != document)
            continue;
        if (job->started) {
            // The running render is of an older state: it ends cancelled and the new job follows.
            m_thread->StopIfRendering(document);
            continue;
        }
        if (!m_renderRunning) {
            RepaintBackdrop(*job);
            HandToThread(job);
            return;
        }
        if (!m_flatten) {
            // The waiting job will render the latest state, over the backdrop as it is now.
            RepaintBackdrop(*job);
            return;
        }
        if (job->flattenRequest == m_flatten.get())
            return;
        break;
    }
    RenderJob* job = MakeJob(document);
    if (!job)
        return;
    job->next = m_jobs;
    m_jobs = job;
    if (!m_renderRunning)
        HandToThread(job);
}

void EditCycle::Unlink(RenderJob* job)
{
    for (RenderJob** link = &m_jobs; *link; link = &(*link)->next) {
        if (*link == job) {
            *link = job->next;
            job->next = nullptr;
            return;
        }
    }
}

void EditCycle::RemoveDocumentJobs(ProjectDocument* document)
{
    RenderJob** link = &m_jobs;
    while (*link) {
        RenderJob* job = *link;
        if (job->document != document) {
            link = &job->next;
            continue;
        }
        // The thread must let go of the job before it is deleted; a job it never started posts no
        // result, so the running flag is cleared here instead.
        if (m_thread && m_thread->ForgetJob(job) && !job->started)
            m_renderRunning = false;
        *link = job->next;
        delete job;
    }
    if (!m_renderRunning && m_idleEvent)
        SetEvent(m_idleEvent);
}

void EditCycle::OnNotify(WPARAM code, void*, LPARAM value)
{
    OnWorkerResult(code, value);
}

void EditCycle::OnWorkerResult(WPARAM code, LPARAM value)
{
    if (code == kWorkerProgress) {
        const double fraction = static_cast<double>(static_cast<uint32_t>(value)) * 0.001;
        if (m_flatten)
            m_flatten->SetProgress(fraction);
        else
            m_host.ShowProgress(fraction);
        return;
    }
    if (code != kRenderResultDone && code != kRenderResultFailed && code != kRenderResultCancelled) {
        m_host.RefreshCommandStates();
        return;
    }
    // The value is only compared with the listed jobs: one that is gone is never dereferenced.
    RenderJob* job = nullptr;
    for (RenderJob* item = m_jobs; item; item = item->next)
        if (reinterpret_cast<LPARAM>(item) == value)
            job = item;
    if (!job)
        code = kRenderResultCancelled;
    if (job && code == kRenderResultDone && job->document == m_host.CurrentDocument()) {
        if (m_flatten && job->flattenRequest == m_flatten.get()) {
            Project* project = job->document->currentProject;
            if (project && job->lowerTarget)
                project->composite.TakeFrom(*job->lowerTarget->GetImage());
            job->flattenRequest = nullptr;
            const int32_t mode = m_flatten->mode;
            m_parkedFlatten = std::move(m_flatten);
            if (project)
                m_host.OnFlattenDone(mode, project->composite);
        } else if (job->lowerTarget) {
            m_host.ShowRender(*job->lowerTarget->GetImage(), job->upperTarget ? job->upperTarget->GetImage() : nullptr,
                              job->splitLayer);
            const int32_t action = m_pendingViewAction;
            m_pendingViewAction = 0;
            if (action)
                m_host.RunViewAction(action);
        }
    }
    if (job) {
        Unlink(job);
        delete job;
    }
    m_renderRunning = false;
    if (m_idleEvent)
        SetEvent(m_idleEvent);
    RenderJob* waiting = nullptr;
    for (RenderJob* item = m_jobs; item; item = item->next)
        if (!item->started && !waiting)
            waiting = item;
    if (waiting && m_thread)
        HandToThread(waiting);
    m_host.RefreshCommandStates();
}
