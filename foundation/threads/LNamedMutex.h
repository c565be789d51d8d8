// A mutex in the global namespace ("Global\<name>") that serialises work across processes and sessions.
#pragma once

#include <windows.h>

class LNamedMutex {
public:
    explicit LNamedMutex(const wchar_t* name);
    ~LNamedMutex();
    LNamedMutex(const LNamedMutex&) = delete;
    LNamedMutex& operator=(const LNamedMutex&) = delete;

    // Takes the mutex within timeout milliseconds (INFINITE: no limit). True at once when this object
    // already holds it. While the mutex belongs to another session or user (access denied), retries
    // every 50 ms as long as the time allows. False on time-out or failure; a mutex abandoned by its
    // last owner counts as taken.
    bool Lock(DWORD timeout);
    // Releases the mutex when this object holds it.
    void Unlock();
    bool IsHeld() const { return m_handle != nullptr; }
    const wchar_t* Name() const { return m_name; }

private:
    wchar_t m_name[MAX_PATH];
    HANDLE m_handle = nullptr;
};
