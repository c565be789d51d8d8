// A test double for the shell's fault services: counts and remembers what the foundation reports.
#pragma once

#include <string>
#include <vector>

#include "foundation/system/FaultHooks.h"

class RecordingFaultHooks {
public:
    RecordingFaultHooks() : m_previous(InstallFaultHooks(&m_table)) { m_current = this; }
    ~RecordingFaultHooks()
    {
        InstallFaultHooks(m_previous);
        m_current = nullptr;
    }

    int allocationFailures = 0;
    std::vector<std::wstring> faults;
    std::vector<std::wstring> lastFailures;
    std::vector<std::wstring> counters;
    std::vector<std::string> threadNames;
    int unregistered = 0;

private:
    static inline RecordingFaultHooks* m_current = nullptr;
    static void OnAllocationFailure() { m_current->allocationFailures++; }
    static void OnFault(const wchar_t* id) { m_current->faults.push_back(id ? id : L"(null)"); }
    static void OnLastFailure(const wchar_t* operation, const wchar_t* reason)
    {
        m_current->lastFailures.push_back(std::wstring(operation) + L"|" + reason);
    }
    static void OnCounter(const wchar_t* name) { m_current->counters.push_back(name); }
    static void OnRegister(const char* name) { m_current->threadNames.push_back(name ? name : "(null)"); }
    static void OnUnregister() { m_current->unregistered++; }

    LFaultHooks m_table{OnAllocationFailure, OnFault, OnLastFailure, OnCounter, OnRegister, OnUnregister};
    const LFaultHooks* m_previous;
};
