#include "foundation/system/CommandLine.h"

#include "foundation/files/Paths.h"
#include "foundation/text/TextHelpers.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {

const wchar_t* const* g_testArguments = nullptr;
int g_testCount = 0;

// The process's arguments, split once; the block lives as long as the process.
const wchar_t* const* GetArguments(int& count)
{
    if (g_testArguments != nullptr) {
        count = g_testCount;
        return g_testArguments;
    }
    static int s_count = 0;
    static wchar_t** s_arguments = CommandLineToArgvW(GetCommandLineW(), &s_count);
    count = s_arguments != nullptr ? s_count : 0;
    return s_arguments;
}

} // namespace

void SetCommandLineArgumentsForTesting(const wchar_t* const* arguments, int count)
{
    g_testArguments = arguments;
    g_testCount = arguments != nullptr ? count : 0;
}

bool HasCommandLineArgument(const wchar_t* text)
{
    int count = 0;
    const wchar_t* const* arguments = GetArguments(count);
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
    const wchar_t* const* arguments = GetArguments(count);
    for (int i = 1; i + 1 < count; ++i) {
        if (wcscmp(arguments[i], option) == 0) {
            CopyToBufferW(out, arguments[i + 1], kPathChars);
            return;
        }
    }
}
