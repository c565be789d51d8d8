// Crash and problem reports: the dump file of a process, its upload name, the report of a crash (run
// in the child "DebugCrashReport") and the report of a hang, a pure virtual call or an abnormal end.
// Dumps hold stacks and modules only (no heap memory, where decrypted settings live), and dbghelp
// comes from the system folder.
#pragma once

#include "shell/diagnostics/CrashRecord.h"

#include <cstdint>

// "<application data>\<name>.dmp" into out (260 characters); empty without the folder.
void GetDumpFilePath(wchar_t* out, const wchar_t* name);
// The dump of a crash or hang being reported, of an invalid parameter, and the one deleted at every end.
constexpr wchar_t kCrashDumpName[] = L"Quorvel";
constexpr wchar_t kInvalidParameterDumpName[] = L"Quorvel_IP_840275";
constexpr wchar_t kHangMarkerDumpName[] = L"Quorvel_HM_840275";

// Writes the dump of process (id processId) to path: with the exception record and context of
// threadId when exception is given. False (file deleted, "Errors" "DmpErr" set) on failure.
bool WriteDumpFile(const EXCEPTION_RECORD* exception, const CONTEXT* context, HANDLE process, DWORD processId,
                   DWORD threadId, const wchar_t* path);

// "<yyyy-mm-dd>-<hh-mm-ss>-<nnnn>.dmp" (UTC, a random number below 10,000), "zero-" before it for an
// empty dump. out holds 260 characters.
void MakeDumpUploadName(wchar_t* out, const SYSTEMTIME& utc, int random, bool emptyDump);

// The crash report the child runs for the record of a crashed process.
void ReportCrash(const CrashRecord& record);

// The report of a hang, a pure virtual call or an abnormal end: with a dump of this process made by
// the child "DebugSaveDumpFile", or without (then the invalid-parameter dump, if any, is sent).
void ReportProblem(bool withDump, const wchar_t* reason, HWND owner);

// Writes the dump of this process through the child "DebugSaveDumpFile"; true when it was written.
bool SaveOwnDumpThroughChild(const wchar_t* path);
