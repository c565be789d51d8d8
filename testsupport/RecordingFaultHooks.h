// A test double for the shell's fault services: counts and remembers what the foundation reports.
#pragma once

#include <string>
#include <vector>

#include "foundation/system/FaultHooks.h"

class RecordingFaultHooks {
public:
    RecordingFaultHooks() : previous_(InstallFaultHooks(&table_)) { current_ = this; }
    ~RecordingFaultHooks()
    {
        InstallFaultHooks(previous_);
        current_ = nullptr;
    }

    int allocationFailures = 0;
    std::vector<std::wstring> faults;
    std::vector<std::wstring> lastFailures;
    std::vector<std::wstring> counters;
    std::vector<std::string> threadNames;
    int unregistered = 0;

private:
    static inline RecordingFaultHooks* current_ = nullptr;
    static void OnAllocationFailure() { current_->allocationFailures++; }
    static void OnFault(const wchar_t* id) { current_->faults.push_back(id ? id : L"(null)"); }
    static void OnLastFailure(const wchar_t* operation, const wchar_t* reason)
    {
        current_->lastFailures.push_back(std::wstring(operation) + L"|" + reason);
    }
    static void OnCounter(const wchar_t* name) { current_->counters.push_back(name); }
    static void OnRegister(const char* name) { current_->threadNames.push_back(name ? name : "(null)"); }
    static void OnUnregister() { current_->unregistered++; }

    LFaultHooks table_{OnAllocationFailure, OnFault, OnLastFailure, OnCounter, OnRegister, OnUnregister};
    const LFaultHooks* previous_;
};
