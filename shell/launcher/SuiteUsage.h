// What the suite launcher counts for the usage report: in section "SuiteUsage" the seconds it was open
// ("os"), tasks that installed their program ("ai") or ran an installed one ("ar"), and under
// "SuiteUsage\Links" one numbered sub-key per distinct task with its program ("lk"), category ("lt"),
// task text ("lf") and count ("lc").
#pragma once

#include <cstdint>

// Counts "ar" or "ai" and the task's sub-key ("lc" + 1, or a new sub-key "1", "2", ... with "lc" 1).
void RecordSuiteTaskUse(const wchar_t* programKey, const wchar_t* category, const wchar_t* taskText, bool installed);
// Writes "lk=..&lt=..&lf=..&lc=..&" of one sub-key taken at random (when there are any) and
// "dt=Gr&oi=..&oe=..&os=..&ai=..&ar=.." into the buffer from its start, at most 8,193 characters with
// the terminator; returns the length.
int AppendSuiteUsageFields(char* buffer);
constexpr int kSuiteUsageFieldsCapacity = 8193;
// Adds the seconds to "SuiteUsage" "os".
void AddSuiteOpenSeconds(int seconds);
