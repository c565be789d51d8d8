#include "foundation/text/LByteString.h"

#include <cstring>

#include "foundation/text/StringStorage.h"

namespace ss = string_storage;

namespace {

uint32_t TextLength(const char* text)
{
    return text ? static_cast<uint32_t>(std::strlen(text)) : 0;
}

} // namespace

LByteString::LByteString(const char* text)
{
    if (text)
        ss::AssignExact<char>(*this, text, TextLength(text));
}

LByteString::LByteString(const LByteString& other)
{
    if (other.characters)
        ss::AssignExact<char>(*this, other.characters, other.length);
}

LByteString::LByteString(LByteString&& other) noexcept
{
    ss::MoveTo(other, *this);
}

LByteString& LByteString::operator=(const LByteString& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

LByteString& LByteString::operator=(LByteString&& other) noexcept
{
    ss::MoveTo(other, *this);
    return *this;
}

LByteString::~LByteString()
{
    LFree(characters);
}

bool LByteString::InitWithCapacity(uint32_t n)
{
    Free();
    characters = ss::AllocateUnits<char>(n);
    if (!characters)
        return false;
    characters[0] = 0;
    capacity = n;
    return true;
}

bool LByteString::Assign(const char* text)
{
    if (!text) {
        Free();
        return true;
    }
    return ss::AssignExact<char>(*this, text, TextLength(text));
}

bool LByteString::Assign(const LByteString& other)
{
    if (!other.characters) {
        Free();
        return true;
    }
    if (this == &other)
        return true;
    return ss::AssignExact<char>(*this, other.characters, other.length);
}

uint32_t LByteString::Append(const char* text)
{
    return ss::Append<char>(*this, text ? text : "", TextLength(text));
}

uint32_t LByteString::Append(const LByteString& other)
{
    if (this == &other) {
        LByteString copy(other);
        return ss::Append<char>(*this, copy.Text(), copy.length);
    }
    return ss::Append<char>(*this, other.Text(), other.length);
}

uint32_t LByteString::AppendBytes(const void* bytes, uint32_t count)
{
    return ss::Append<char>(*this, static_cast<const char*>(bytes), count);
}

uint32_t LByteString::AppendChar(char byte)
{
    return ss::Append<char>(*this, &byte, 1);
}

void LByteString::Prepend(const char* text)
{
    if (text)
        ss::Prepend<char>(*this, text, TextLength(text));
}

bool LByteString::Reserve(uint32_t n)
{
    return ss::Reserve<char>(*this, n);
}

void LByteString::SyncLength()
{
    if (!characters) {
        length = 0;
        return;
    }
    length = static_cast<uint32_t>(strnlen(characters, capacity));
    if (length == capacity) {
        length = capacity - 1;
        characters[length] = 0;
    }
}

void LByteString::MoveTo(LByteString& target)
{
    ss::MoveTo(*this, target);
}

void LByteString::Free()
{
    ss::Free(*this);
}
