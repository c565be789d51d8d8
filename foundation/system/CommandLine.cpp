#include "foundation/system/CommandLine.h"

#include "foundation/files/Paths.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/TextHelpers.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {

// A list of argument pointers with a null after the last one. The texts belong to whoever split the
// command line (for the process: the block CommandLineToArgvW returned, kept for its lifetime).
struct ArgumentList {
    const wchar_t** items = nullptr;
    int count = 0;
    bool ready = false;
};

ArgumentList g_processList;
ArgumentList g_testList;
bool g_testing = false;

bool CopyInto(ArgumentList& list, const wchar_t* const* arguments, int count)
{
    LFree(list.items);
    list.items = nullptr;
    list.count = 0;
    if (arguments == nullptr || count <= 0)
        return true;
    list.items = static_cast<const wchar_t**>(LMalloc((static_cast<size_t>(count) + 1) * sizeof(wchar_t*)));
    if (list.items == nullptr)
        return false;
    for (int i = 0; i < count; ++i)
        list.items[i] = arguments[i];
    list.items[count] = nullptr;
    list.count = count;
    return true;
}

ArgumentList& CurrentList()
{
    if (g_testing)
        return g_testList;
    if (!g_processList.ready) {
        g_processList.ready = true;
        int count = 0;
        wchar_t** split = CommandLineToArgvW(GetCommandLineW(), &count);
        if (split != nullptr)
            CopyInto(g_processList, split, count);
    }
    return g_processList;
}

} // namespace

void SetCommandLineArgumentsForTesting(const wchar_t* const* arguments, int count)
{
    g_testing = arguments != nullptr;
    CopyInto(g_testList, arguments, count);
}

const wchar_t* const* GetCommandLineArguments(int& count)
{
    ArgumentList& list = CurrentList();
    count = list.count;
    return list.items;
}

void RemoveFirstArgument()
{
    ArgumentList& list = CurrentList();
    if (list.count < 2)
        return;
    for (int i = 1; i + 1 < list.count; ++i)
        list.items[i] = list.items[i + 1];
    list.items[list.count - 1] = nullptr;
    --list.count;
}

bool HasCommandLineArgument(const wchar_t* text)
{
    int count = 0;
    const wchar_t* const* arguments = GetCommandLineArguments(count);
    for (int i = 1; i < count; ++i) {
        if (wcscmp(arguments[i], text) == 0)
            return true;
    }
    return false;
}

void GetCommandLineValue(const wchar_t* option, wchar_t* out)
{
    out[0] = 0;
    int count = 0;
    const wchar_t* const* arguments = GetCommandLineArguments(count);
    for (int i = 1; i + 1 < count; ++i) {
        if (wcscmp(arguments[i], option) == 0) {
            CopyToBufferW(out, arguments[i + 1], kPathChars);
            return;
        }
    }
}
