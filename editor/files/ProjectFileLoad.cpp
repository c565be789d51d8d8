#include "editor/files/ProjectFileLoad.h"

#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "foundation/text/LFormat.h"
#include "foundation/threads/TaskResult.h"

#include <cwchar>

int LoadProjectFromFile(LTaskContext* task, ProjectDocument* holder, const wchar_t* path)
{
    if (!holder || !path || !path[0])
        return kTaskFailed;
    // The document model's reader walks the top-level chunks, tests for a stop after each and checks
    // the trailer; on success the current project takes the path.
    const int result = ReadProjectFile(*holder, task, path);
    if (result != kTaskDone)
        return result;
    // A canvas no picture can be made of (a damaged or hostile size) is no project to open.
    for (const Project* project = holder->projects; project; project = project->next)
        if (!IsLoadableCanvasSize(project->width, project->height))
            return kTaskFailed;
    return kTaskDone;
}

void FormatProjectReadFailure(wchar_t* text, const wchar_t* path)
{
    FormatToSizedBuffer(text, kProjectReadFailureChars,
                        L"Failed to read file.\n\n%s is damaged or is not a project file.", path ? path : L"");
}

bool IsLoadableCanvasSize(int32_t width, int32_t height)
{
    if (width < 1 || height < 1 || width > kLargestLoadedSide || height > kLargestLoadedSide)
        return false;
    // A 32-bit picture of the canvas stays below 4 GB.
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u < (uint64_t{1} << 32);
}

ProjectLoadTask::ProjectLoadTask(ProjectDocument* holder, const wchar_t* path)
        : ProgressTaskDialog(L"Loading File"), m_holder(holder)
{
    if (path)
        wcsncpy(m_path, path, 259);
    m_path[259] = 0;
}

void ProjectLoadTask::SetErrorReporter(ErrorReporter reporter, void* context)
{
    m_reporter = reporter;
    m_reporterContext = context;
}

bool ProjectLoadTask::RunTask()
{
    m_ran = true;
    m_result = LoadProjectFromFile(this, m_holder, m_path);
    if (m_result == kTaskFailed) {
        wchar_t text[kProjectReadFailureChars];
        FormatProjectReadFailure(text, m_path);
        ReportError(text);
    }
    return m_result == kTaskDone;
}

void ProjectLoadTask::ReportError(const wchar_t* text)
{
    if (m_reporter)
        m_reporter(m_reporterContext, Handle(), text);
    else
        ProgressTaskDialog::ReportError(text);
}
