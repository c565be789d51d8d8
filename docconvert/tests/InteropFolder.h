// The converter's interop checks work in a folder their script names (narrow, as the environment gives
// it): paths of files in it, and one conversion between two of them.
#pragma once

#include "docconvert/ConvertDocument.h"
#include "foundation/threads/LNullTaskContext.h"

#include <string>

namespace docconvert_tests {

inline std::wstring InteropPath(const char* folder, const wchar_t* name)
{
    std::wstring path;
    for (const char* c = folder; *c; ++c)
        path += wchar_t(*c);
    return path + L"\\" + name;
}

// Converts input to output in the folder as the template wizard does; the conversion's result (-1 when
// the request cannot be made).
inline int ConvertInInteropFolder(const char* folder, const wchar_t* input, const wchar_t* output)
{
    ConversionRequest* request =
            ConversionRequest::Create(InteropPath(folder, input).c_str(), InteropPath(folder, output).c_str());
    if (!request)
        return -1;
    LNullTaskContext task;
    int result = -1;
    ConvertDocument(&result, &task, request);
    return result;
}

} // namespace docconvert_tests
