// Reading a project file (".qvl") into a document holder as the long operation of the editor's open
// and insert commands, and the progress window that runs it.
#pragma once

#include "ui/dialogs/ProgressTaskDialog.h"

#include <cstdint>

class LTaskContext;
class ProjectDocument;

// Reads the file's project lists into the holder: the header must name stream kind 21, unknown
// top-level chunks are skipped, a stop request between chunks gives 1 and a missing closing "lsdf"
// gives 2. On success the current project takes the path. Without a holder the result is 2 before
// anything is read. Projects attached before a failure stay in the holder: the caller decides.
// Results: 0 done, 1 stopped, 2 failed.
// A project whose canvas fails IsLoadableCanvasSize fails the load with 2.
int LoadProjectFromFile(LTaskContext* task, ProjectDocument* holder, const wchar_t* path);

// The message of a project file that could not be read: "Failed to read file." and a line that names
// the file as damaged. text holds kProjectReadFailureChars characters.
constexpr uint32_t kProjectReadFailureChars = 400;
void FormatProjectReadFailure(wchar_t* text, const wchar_t* path);

// The largest canvas side a project file may give.
constexpr int32_t kLargestLoadedSide = 100000;
// True for a canvas of 1 to kLargestLoadedSide pixels each way whose 32-bit picture stays below 4 GB.
bool IsLoadableCanvasSize(int32_t width, int32_t height);

// The progress window "Loading File" whose task is LoadProjectFromFile. A failure is reported with
// FormatProjectReadFailure's message through the window's error report, which a reporter may take over.
class ProjectLoadTask : public ProgressTaskDialog {
public:
    // The path is copied (259 characters at most); the holder stays the caller's.
    ProjectLoadTask(ProjectDocument* holder, const wchar_t* path);

    using ErrorReporter = void (*)(void* context, HWND owner, const wchar_t* text);
    // Takes over the failure message (null: the window's own message box).
    void SetErrorReporter(ErrorReporter reporter, void* context);

    bool RunTask() override;
    void ReportError(const wchar_t* text) override;
    // The task's result after Run (2 until it ran), and whether it ran (false when the window could not
    // be made).
    int Result() const { return m_result; }
    bool Ran() const { return m_ran; }

private:
    ProjectDocument* m_holder;
    wchar_t m_path[260] = {};
    int m_result = 2;
    bool m_ran = false;
    ErrorReporter m_reporter = nullptr;
    void* m_reporterContext = nullptr;
};
