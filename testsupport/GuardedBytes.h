// A block of test bytes whose last byte sits right before a no-access page, so that a reader which
// goes one byte past its input faults at once instead of reading whatever the heap holds there.
//
// The block is committed with VirtualAlloc, the page after it is made PAGE_NOACCESS, and the data is
// placed at the end of the committed pages. An empty block points at the no-access page itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class GuardedBytes {
public:
    // A copy of size bytes of data (data may be null when size is 0).
    GuardedBytes(const void* data, size_t size);
    // size zero bytes, to be written through data(): catches a writer that runs past its buffer.
    explicit GuardedBytes(size_t size);
    // A text whose terminating zero is the last unit of the block.
    explicit GuardedBytes(const std::string& text);
    explicit GuardedBytes(const std::wstring& text);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    // False when the pages could not be had; data() is then null.
    bool IsValid() const { return m_data != nullptr; }
    uint8_t* data() { return m_data; }
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    // The block as a zero-terminated text (built from a text) or as a buffer of units.
    const char* c_str() const { return reinterpret_cast<const char*>(m_data); }
    const wchar_t* w_str() const { return reinterpret_cast<const wchar_t*>(m_data); }
    wchar_t* wide() { return reinterpret_cast<wchar_t*>(m_data); }
    // The first byte past the block: the start of the no-access page.
    const uint8_t* end() const { return m_data + m_size; }

private:
    void Allocate(size_t size);

    void* m_base = nullptr;
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
};
