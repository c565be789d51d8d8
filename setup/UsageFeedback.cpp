#include "setup/UsageFeedback.h"

#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/text/LFormat.h"
#include "setup/FeedbackServices.h"

#include <windows.h>

#include <cstring>
#include <new>

namespace {

constexpr uint32_t kFirstUsagePairs = 64;

UsageCount* g_pairs = nullptr;
uint32_t g_capacity = 0;
uint32_t g_used = 0; // pairs in use, all at the start of the table

bool GrowUsageTable()
{
    const uint32_t capacity = g_capacity ? g_capacity * 2 : kFirstUsagePairs;
    if (capacity < g_capacity)
        return false;
    auto* pairs = new (std::nothrow) UsageCount[capacity];
    if (!pairs)
        return false;
    memset(pairs, 0, capacity * sizeof(UsageCount));
    if (g_pairs)
        memcpy(pairs, g_pairs, g_used * sizeof(UsageCount));
    delete[] g_pairs;
    g_pairs = pairs;
    g_capacity = capacity;
    return true;
}

void AddCommandUses(uint32_t command, uint32_t uses)
{
    for (uint32_t i = 0; i < g_used; ++i) {
        if (g_pairs[i].command == command) {
            const uint32_t sum = g_pairs[i].count + uses;
            g_pairs[i].count = sum < uses ? UINT32_MAX : sum;
            return;
        }
    }
    if (g_used == g_capacity && !GrowUsageTable())
        return;
    g_pairs[g_used++] = {command, uses};
}

} // namespace

void CountCommandUse(int command)
{
    if (command != 0)
        AddCommandUses(static_cast<uint32_t>(command), 1);
}

void FormatUsageSample(wchar_t* out)
{
    out[0] = 0;
    if (g_used == 0)
        return;
    const UsageCount& pick = g_pairs[static_cast<uint32_t>(FeedbackRandomInt()) % g_used];
    FormatToSizedBuffer(out, 32, L"&usage=%04X%02X", pick.command & 0xFFFF, pick.count > 255 ? 255u : pick.count);
}

int UsageCountPairs()
{
    return static_cast<int>(g_used);
}

const UsageCount* UsageCountTable()
{
    return g_pairs;
}

void ClearUsageCounts()
{
    g_used = 0;
    if (g_pairs)
        memset(g_pairs, 0, g_capacity * sizeof(UsageCount));
}

void UsageCountFilePath(wchar_t* out)
{
    wchar_t folder[MAX_PATH];
    GetTempFolder(folder);
    out[0] = 0;
    if (folder[0])
        JoinPath(out, folder, L"QuorvelCounts.txt");
}

bool ReadUsageCountFile(const wchar_t* path)
{
    wchar_t own[MAX_PATH];
    if (!path) {
        UsageCountFilePath(own);
        path = own;
    }
    if (!path[0])
        return false;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (DWORD waited = 0; waited <= 1000; waited += 50) {
        file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION)
            break;
        Sleep(50);
    }
    if (file == INVALID_HANDLE_VALUE)
        return false;
    uint32_t count = 0;
    DWORD got = 0;
    UsageCount pairs[kMaxUsageCountsRead];
    int whole = 0;
    if (ReadFile(file, &count, 4, &got, nullptr) && got == 4) {
        if (count > kMaxUsageCountsRead)
            count = kMaxUsageCountsRead;
        if (ReadFile(file, pairs, count * sizeof(UsageCount), &got, nullptr))
            whole = static_cast<int>(got / sizeof(UsageCount));
    }
    CloseHandle(file);
    if (whole == 0)
        return false;
    ClearUsageCounts();
    for (int i = 0; i < whole; ++i)
        if (pairs[i].command != 0)
            AddCommandUses(pairs[i].command, pairs[i].count);
    return true;
}

bool WriteUsageCountFile(const wchar_t* path)
{
    wchar_t own[MAX_PATH];
    if (!path) {
        UsageCountFilePath(own);
        path = own;
    }
    if (!path[0])
        return false;
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool done = WriteFile(file, &g_used, 4, &written, nullptr) && written == 4;
    const DWORD bytes = g_used * sizeof(UsageCount);
    if (done && bytes)
        done = WriteFile(file, g_pairs, bytes, &written, nullptr) && written == bytes;
    CloseHandle(file);
    return done;
}

void DeleteUsageCountFile()
{
    wchar_t path[MAX_PATH];
    UsageCountFilePath(path);
    if (path[0])
        DeleteFileW(path);
}
