// One-time Task Scheduler tasks that start the installed program with a switch at a given time (the
// reminder a day after installation, the survey prompt), the list of created tasks in the settings
// section "Scheduler" (machine-wide, else per user), and their deletion.
#pragma once

#include <cstdint>

class LString;

// The scheduler's name of a task: "Qib Software\Quorvel<suffix>" from Vista on, "Quorvel<suffix>" before;
// 260 characters.
void FormatProgramTaskName(wchar_t* out, const wchar_t* suffix);
// The task's start and end boundary text "YYYY-MM-DDTHH:MM:SS" of a local time; 260 characters.
void FormatTaskBoundary(wchar_t* out, uint32_t time);

// The task's definition as Task Scheduler XML: author, one time trigger "Trigger1" from startTime to 30
// days later, interactive logon, start when available, deletion "PT5M" after expiry, and the action.
void FormatTaskXml(LString& out, const wchar_t* programPath, const wchar_t* arguments, uint32_t startTime);
// Registers (or replaces) the task that starts programPath with arguments (may be empty) at startTime
// (seconds since 1970, taken in local time) and lists it; true when both were done.
bool CreateScheduledTask(const wchar_t* suffix, const wchar_t* programPath, const wchar_t* arguments,
                         uint32_t startTime);
// Deletes the program's task of the suffix; when that succeeded, takes it off the machine-wide list.
bool DeleteProgramTask(const wchar_t* suffix);
// Deletes a task by its full name; a task that does not exist counts as deleted.
bool DeleteScheduledTask(const wchar_t* fullName);
// Uninstall: every listed task (the machine-wide list, else the user's), last first.
void DeleteAllProgramTasks();
