#include "foundation/system/CommandLineQuoting.h"

#include "foundation/text/LString.h"

bool AppendQuotedArgument(LString& commandLine, const wchar_t* argument)
{
    LString quoted;
    if (commandLine.length && !quoted.Append(L" "))
        return false;
    quoted.AppendChar(L'"');
    uint32_t backslashes = 0;
    for (const wchar_t* at = argument ? argument : L""; *at; ++at) {
        if (*at == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and the quote escaped; elsewhere they stay as they are.
        const uint32_t count = *at == L'"' ? backslashes * 2 + 1 : backslashes;
        for (uint32_t i = 0; i < count; ++i)
            quoted.AppendChar(L'\\');
        backslashes = 0;
        quoted.AppendChar(*at);
    }
    // Backslashes before the closing quote are doubled.
    for (uint32_t i = 0; i < backslashes * 2; ++i)
        quoted.AppendChar(L'\\');
    quoted.AppendChar(L'"');
    const uint32_t before = commandLine.length;
    return commandLine.Append(quoted) == before + quoted.length;
}
