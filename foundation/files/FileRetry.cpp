#include "foundation/files/FileRetry.h"

namespace {

void SystemSleep(uint32_t milliseconds)
{
    Sleep(milliseconds);
}

RetrySleepFunction g_sleep = SystemSleep;

} // namespace

void SetRetrySleepForTesting(RetrySleepFunction sleep)
{
    g_sleep = sleep != nullptr ? sleep : SystemSleep;
}

bool SharingRetry::WaitForNextAttempt()
{
    if (m_remaining <= m_wait)
        return false;
    g_sleep(m_wait);
    m_remaining -= m_wait;
    m_wait *= 2;
    return true;
}

bool SharingRetry::ShouldRetry(DWORD error)
{
    if (error != ERROR_SHARING_VIOLATION)
        return false;
    return WaitForNextAttempt();
}

bool SharingRetry::ShouldRetryFolderRemoval(DWORD error)
{
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return false;
    return WaitForNextAttempt();
}

HANDLE OpenFileWithRetry(const wchar_t* path, DWORD desiredAccess, DWORD shareMode, DWORD creationDisposition,
                         uint32_t timeoutMs)
{
    SharingRetry retry(timeoutMs);
    for (;;) {
        HANDLE file = CreateFileW(path, desiredAccess, shareMode, nullptr, creationDisposition, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        if (!retry.ShouldRetry(GetLastError()))
            return INVALID_HANDLE_VALUE;
    }
}

bool DeleteFileWithRetry(uint32_t timeoutMs, const wchar_t* path)
{
    SharingRetry retry(timeoutMs);
    for (;;) {
        if (DeleteFileW(path))
            return true;
        if (!retry.ShouldRetry(GetLastError()))
            return false;
    }
}

bool MoveFileWithRetry(const wchar_t* from, const wchar_t* to, uint32_t timeoutMs)
{
    SharingRetry retry(timeoutMs);
    for (;;) {
        if (MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
            return true;
        if (!retry.ShouldRetry(GetLastError()))
            return false;
    }
}

bool CopyFileWithRetry(uint32_t timeoutMs, const wchar_t* from, const wchar_t* to)
{
    SharingRetry retry(timeoutMs);
    for (;;) {
        if (CopyFileW(from, to, FALSE))
            return true;
        if (!retry.ShouldRetry(GetLastError()))
            return false;
    }
}

namespace {

bool FailsWithSharingViolation(const wchar_t* path, DWORD access, DWORD share)
{
    HANDLE file = CreateFileW(path, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace

bool IsFileLockedForWriting(const wchar_t* path)
{
    return FailsWithSharingViolation(path, GENERIC_WRITE, FILE_SHARE_WRITE);
}

bool IsFileLockedForReading(const wchar_t* path)
{
    return FailsWithSharingViolation(path, GENERIC_READ, FILE_SHARE_READ);
}

bool IsFileStillLocked(const wchar_t* path)
{
    SharingRetry retry(3000);
    for (;;) {
        HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return false;
        }
        DWORD error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION)
            return false;
        if (!retry.ShouldRetry(error))
            return true;
    }
}
