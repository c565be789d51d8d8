// LByteString: the byte twin of LString, for UTF-8, ANSI and binary text.
//
// Same layout and rules as LString, in bytes: {characters, length, capacity}, a null block reads as "",
// one zero byte terminates; binary content may hold zero bytes, and length says how long it is.
#pragma once

#include <cstdarg>
#include <cstdint>

class LByteString {
public:
    char* characters = nullptr;
    uint32_t length = 0;
    uint32_t capacity = 0; // bytes in the block, terminator included

    LByteString() = default;
    // Exact copy of a zero-terminated text (null: empty, null block).
    LByteString(const char* text);
    LByteString(const LByteString& other);
    LByteString(LByteString&& other) noexcept;
    LByteString& operator=(const LByteString& other);
    LByteString& operator=(LByteString&& other) noexcept;
    ~LByteString();

    const char* Text() const { return characters ? characters : ""; }
    bool IsEmpty() const { return !characters || length == 0; }

    // Empty with a block of n bytes (first byte 0); capacity 0 when the block cannot be had.
    bool InitWithCapacity(uint32_t n);
    // Copy of a zero-terminated text in an exact-size block.
    bool Assign(const char* text);
    // Copy of another byte string (all length bytes); a source without block empties this one.
    bool Assign(const LByteString& other);
    // Append and return the new length; a failed growth leaves the string unchanged.
    uint32_t Append(const char* text);
    uint32_t Append(const LByteString& other);
    uint32_t AppendBytes(const void* bytes, uint32_t count);
    uint32_t AppendChar(char byte);
    // Puts text in front of the content.
    void Prepend(const char* text);
    // Makes the capacity at least n bytes; false (unchanged) when the block cannot be had.
    bool Reserve(uint32_t n);
    // Recomputes length from the terminator.
    void SyncLength();
    // Hands the block to target (whose old block is freed) and leaves this one empty with a null block.
    void MoveTo(LByteString& target);
    void Free();

    // printf-style formatting (defined with the formatter): Format appends, SetFormatted replaces.
    uint32_t Format(const char* format, ...);
    uint32_t SetFormatted(const char* format, ...);
    uint32_t SetFormattedV(const char* format, va_list arguments);
};
