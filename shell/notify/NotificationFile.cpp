#include "shell/notify/NotificationFile.h"

#include "foundation/text/LStringMap.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/web/QueryString.h"

#include <new>
#include <string>
#include <vector>

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes "+" and "%XY" of a run of the form into UTF-8 bytes (a decoded zero byte is dropped), then
// into wide text.
std::wstring DecodeFormRun(const char* begin, const char* end)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(end - begin));
    for (const char* p = begin; p < end; ++p) {
        char c = *p;
        if (c == '+') {
            c = ' ';
        } else if (c == '%' && end - p >= 3 && HexValue(p[1]) >= 0 && HexValue(p[2]) >= 0) {
            c = static_cast<char>(HexValue(p[1]) * 16 + HexValue(p[2]));
            p += 2;
        }
        if (c)
            bytes.push_back(c);
    }
    if (bytes.empty())
        return std::wstring();
    const int units = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), units);
    return text;
}

bool NamedIn(const std::wstring& list, const std::wstring& name)
{
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(L',', start);
        if (comma == std::wstring::npos)
            comma = list.size();
        if (list.compare(start, comma - start, name) == 0)
            return true;
        start = comma + 1;
    }
    return false;
}

// Reads "comp", "key" and "ferro" from an "install" button's own form; false when the names are not
// plain identifiers.
bool ReadInstallData(NotificationButton& button)
{
    LStringMap map;
    ParseQueryToMapW(map, button.data.Text());
    CopyToBufferW(button.comp, map.GetText(L"comp", L""), 260);
    CopyToBufferW(button.key, map.GetText(L"key", L""), 260);
    button.flag = button.ReadFlag(map) ? 1 : 0;
    return IsPlainIdentifier(button.comp) && IsPlainIdentifier(button.key);
}

// One line into a new entry; null when the line is dropped.
NotificationEntry* ParseLine(const char* begin, const char* end)
{
    auto* entry = new (std::nothrow) NotificationEntry;
    if (!entry)
        return nullptr;
    std::vector<std::wstring> unknown;
    std::wstring vital;
    bool dropped = false;
    const char* p = begin;
    while (p < end && !dropped) {
        const char* keyEnd = p;
        while (keyEnd < end && *keyEnd != '=' && *keyEnd != '&')
            ++keyEnd;
        const char* valueBegin = keyEnd;
        const char* valueEnd = keyEnd;
        if (keyEnd < end && *keyEnd == '=') {
            valueBegin = keyEnd + 1;
            valueEnd = valueBegin;
            while (valueEnd < end && *valueEnd != '&')
                ++valueEnd;
        }
        const std::wstring key = DecodeFormRun(p, keyEnd);
        const std::wstring value = DecodeFormRun(valueBegin, valueEnd);
        p = valueEnd < end ? valueEnd + 1 : end;
        if (key.empty())
            continue;
        if (key == L"vital") {
            vital = value;
        } else if ((key == L"btn1data" || key == L"btn2data") &&
                   value.size() > static_cast<size_t>(kNotificationDataLimit)) {
            dropped = true;
        } else if (!entry->SetKey(key.c_str(), value.c_str())) {
            unknown.push_back(key);
        }
    }
    for (const std::wstring& name : unknown)
        if (NamedIn(vital, name))
            dropped = true;
    if (!dropped && !IsPlainIdentifier(entry->id))
        dropped = true;
    for (NotificationButton& button : entry->buttons)
        if (!dropped && button.action == 2 && !ReadInstallData(button))
            dropped = true;
    if (dropped) {
        delete entry;
        return nullptr;
    }
    return entry;
}

} // namespace

bool IsPlainIdentifier(const wchar_t* text)
{
    if (!text || !*text)
        return false;
    for (const wchar_t* p = text; *p; ++p) {
        const wchar_t c = *p;
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
              c == L'-'))
            return false;
    }
    return true;
}

int ParseNotificationText(const char* bytes, size_t size, NotificationEntry*& head)
{
    NotificationEntry** tail = &head;
    while (*tail)
        tail = &(*tail)->next;
    if (!bytes)
        return 0;
    if (size > kNotificationFileLimit)
        size = kNotificationFileLimit;
    int added = 0;
    const char* p = bytes;
    const char* end = bytes + size;
    while (p < end) {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n' && *lineEnd != '\0')
            ++lineEnd;
        if (lineEnd == p)
            break; // an empty line ends the file
        const bool fits = static_cast<size_t>(lineEnd - p) <= kNotificationLineLimit;
        if (NotificationEntry* entry = fits ? ParseLine(p, lineEnd) : nullptr) {
            *tail = entry;
            tail = &entry->next;
            ++added;
        }
        p = lineEnd;
        if (p < end && (*p == '\r' || *p == '\n')) {
            const char first = *p++;
            if (p < end && (*p == '\r' || *p == '\n') && *p != first)
                ++p;
        } else {
            break;
        }
    }
    return added;
}

int ReadNotificationFile(const wchar_t* path, NotificationEntry*& head)
{
    HANDLE file =
            CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    std::string bytes;
    bytes.resize(kNotificationFileLimit);
    DWORD total = 0;
    DWORD read = 0;
    while (total < kNotificationFileLimit &&
           ReadFile(file, bytes.data() + total, static_cast<DWORD>(kNotificationFileLimit) - total, &read, nullptr) &&
           read > 0)
        total += read;
    // A file longer than the limit loses the line the limit cuts.
    char more = 0;
    if (total == kNotificationFileLimit && ReadFile(file, &more, 1, &read, nullptr) && read == 1)
        while (total > 0 && bytes[total - 1] != '\r' && bytes[total - 1] != '\n')
            --total;
    CloseHandle(file);
    return ParseNotificationText(bytes.data(), total, head);
}

void FreeNotificationList(NotificationEntry*& head)
{
    while (NotificationEntry* entry = head) {
        head = entry->next;
        delete entry;
    }
}

bool CopyNotificationEntry(NotificationEntry& to, const NotificationEntry& from)
{
    CopyToBufferW(to.id, from.id, 260);
    to.os = from.os;
    to.osmin = from.osmin;
    to.osmax = from.osmax;
    to.appmin = from.appmin;
    to.appmax = from.appmax;
    to.svnmin = from.svnmin;
    to.svnmax = from.svnmax;
    CopyToBufferW(to.datemin, from.datemin, 260);
    CopyToBufferW(to.datemax, from.datemax, 260);
    to.regdaysmin = from.regdaysmin;
    to.regdaysmax = from.regdaysmax;
    CopyToBufferW(to.body, from.body, 260);
    to.next = nullptr;
    bool copied = true;
    for (int b = 0; b < 2; ++b) {
        NotificationButton& target = to.buttons[b];
        const NotificationButton& source = from.buttons[b];
        target.action = source.action;
        CopyToBufferW(target.label, source.label, 260);
        CopyToBufferW(target.comp, source.comp, 260);
        CopyToBufferW(target.key, source.key, 260);
        target.flag = source.flag;
        copied = target.data.Assign(source.data.Text()) && copied;
    }
    return copied;
}
