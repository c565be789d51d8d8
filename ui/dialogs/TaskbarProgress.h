// Progress on the taskbar button of a top-level window. The system's ITaskbarList3 sits behind this
// interface so that windows which mirror their progress there can be driven without a shell (and
// tests can record what they ask for).
#pragma once

#include <windows.h>

#include <shobjidl.h>

class TaskbarProgress {
public:
    virtual ~TaskbarProgress() = default;
    virtual void SetProgressValue(HWND window, ULONGLONG completed, ULONGLONG total) = 0;
    virtual void SetProgressState(HWND window, TBPFLAG state) = 0;
};

// A new taskbar object (the caller owns it), or null when the system has none: the installed factory,
// else CLSID_TaskbarList's ITaskbarList3 (in-process server; COM initialised by the caller).
TaskbarProgress* CreateTaskbarProgress();
// Replaces the factory (null restores the system's); tests install a recording fake.
void SetTaskbarProgressFactory(TaskbarProgress* (*factory)());
