// The receiver of command lines: the editor's own command line at start-up, a second instance's
// arguments and the requests of other programs all end in HandleArguments of one target.
#pragma once

#include <cstdint>

// Size of a reply buffer in UTF-16 code units, terminator included.
constexpr int kCommandReplyChars = 8192;

class AppCommandTarget {
public:
    virtual ~AppCommandTarget() = default;
    // The arguments (count of them, none of them the program path) and a reply buffer of
    // kCommandReplyChars code units; the result code goes back to the sender.
    virtual int32_t HandleArguments(int count, const wchar_t* const* arguments, wchar_t* reply) = 0;
};
