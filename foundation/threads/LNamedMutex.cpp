#include "foundation/threads/LNamedMutex.h"

#include <cwchar>

LNamedMutex::LNamedMutex(const wchar_t* name)
{
    _snwprintf(m_name, MAX_PATH - 1, L"Global\\%s", name ? name : L"");
    m_name[MAX_PATH - 1] = L'\0';
}

LNamedMutex::~LNamedMutex()
{
    Unlock();
}

bool LNamedMutex::Lock(DWORD timeout)
{
    if (m_handle)
        return true;
    constexpr DWORD kRetryDelay = 50;
    for (;;) {
        m_handle = CreateMutexW(nullptr, FALSE, m_name);
        if (m_handle)
            break;
        if (GetLastError() != ERROR_ACCESS_DENIED || timeout <= kRetryDelay)
            return false;
        ::Sleep(kRetryDelay);
        if (timeout != INFINITE)
            timeout -= kRetryDelay;
    }
    DWORD result = WaitForSingleObject(m_handle, timeout);
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED)
        return true;
    CloseHandle(m_handle);
    m_handle = nullptr;
    return false;
}

void LNamedMutex::Unlock()
{
    if (!m_handle)
        return;
    ReleaseMutex(m_handle);
    CloseHandle(m_handle);
    m_handle = nullptr;
}
