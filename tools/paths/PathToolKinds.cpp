#include "tools/paths/PathToolKinds.h"

const wchar_t* const kPathToolKinds[kPathToolKindCount] = {L"pencil", L"pen",   L"marker",  L"brush",
                                                           L"crayon", L"spray", L"polyline"};

bool IsPathToolKind(const void* text)
{
    for (const wchar_t* known : kPathToolKinds)
        if (text == known)
            return true;
    return false;
}
