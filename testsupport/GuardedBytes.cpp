#include "testsupport/GuardedBytes.h"

#include <windows.h>

#include <cstring>

GuardedBytes::GuardedBytes(const void* data, size_t size)
{
    Allocate(size);
    if (m_data && size)
        std::memcpy(m_data, data, size);
}

GuardedBytes::GuardedBytes(size_t size)
{
    Allocate(size);
    if (m_data)
        std::memset(m_data, 0, size);
}

GuardedBytes::GuardedBytes(const std::string& text) : GuardedBytes(text.c_str(), text.size() + 1)
{}

GuardedBytes::GuardedBytes(const std::wstring& text) : GuardedBytes(text.c_str(), (text.size() + 1) * sizeof(wchar_t))
{}

GuardedBytes::~GuardedBytes()
{
    if (m_base)
        VirtualFree(m_base, 0, MEM_RELEASE);
}

void GuardedBytes::Allocate(size_t size)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    const size_t dataPages = (size + page - 1) / page;
    if (dataPages > (SIZE_MAX / page) - 1)
        return;
    const size_t total = (dataPages + 1) * page;
    m_base = VirtualAlloc(nullptr, total, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!m_base)
        return;
    uint8_t* guard = static_cast<uint8_t*>(m_base) + dataPages * page;
    DWORD old = 0;
    if (!VirtualProtect(guard, page, PAGE_NOACCESS, &old)) {
        VirtualFree(m_base, 0, MEM_RELEASE);
        m_base = nullptr;
        return;
    }
    m_data = guard - size;
    m_size = size;
}
