// Retries for files that another program holds open.
//
// One rule serves every retrying operation: the first wait is (time-out + 127) / 128 ms, each further
// wait twice the last, until the time-out is used up. Only a sharing violation is retried; any other
// error ends the attempt at once. A time-out of 0 makes exactly one attempt.
#pragma once

#include <windows.h>

#include <cstdint>

// Counts down one retrying operation. After a failed attempt, ShouldRetry sleeps and answers true
// when the operation is to be tried again.
class SharingRetry {
public:
    explicit SharingRetry(uint32_t timeoutMs) : m_wait((timeoutMs + 127) >> 7), m_remaining(timeoutMs) {}

    // Retries only a sharing violation.
    bool ShouldRetry(DWORD error);
    // Retries every error except "file not found" and "path not found" (removal of a folder that
    // another program still looks into).
    bool ShouldRetryFolderRemoval(DWORD error);

private:
    bool WaitForNextAttempt();

    uint32_t m_wait;
    uint32_t m_remaining;
};

// Opens a file with CreateFileW, retrying on a sharing violation; INVALID_HANDLE_VALUE on failure.
HANDLE OpenFileWithRetry(const wchar_t* path, DWORD desiredAccess, DWORD shareMode, DWORD creationDisposition,
                         uint32_t timeoutMs);
bool DeleteFileWithRetry(uint32_t timeoutMs, const wchar_t* path);
// Moves with MOVEFILE_REPLACE_EXISTING and MOVEFILE_COPY_ALLOWED.
bool MoveFileWithRetry(const wchar_t* from, const wchar_t* to, uint32_t timeoutMs);
// Copies, overwriting the target.
bool CopyFileWithRetry(uint32_t timeoutMs, const wchar_t* from, const wchar_t* to);

// True only when opening for writing (or reading) fails with a sharing violation.
bool IsFileLockedForWriting(const wchar_t* path);
bool IsFileLockedForReading(const wchar_t* path);
// The write test repeated under the retry rule for 3,000 ms: true when the file is still held then.
bool IsFileStillLocked(const wchar_t* path);

// Tests replace the sleep between attempts; null restores the system's Sleep.
using RetrySleepFunction = void (*)(uint32_t milliseconds);
void SetRetrySleepForTesting(RetrySleepFunction sleep);
