#include "docconvert/package/PackageWriting.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

#include "docconvert/DocTextHelpers.h"
#include "docconvert/DocumentModel.h"
#include "foundation/files/FileRetry.h"

void AppendPartText(std::string& out, const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    const int n = vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    if (n > 0)
        out.append(text, size_t(n) < sizeof(text) ? size_t(n) : sizeof(text) - 1);
}

const wchar_t* PackagePayloadText(const DocPayload* payload)
{
    if (const auto* text = dynamic_cast<const TextPayload*>(payload))
        return text->Text();
    if (const auto* name = dynamic_cast<const NamePayload*>(payload))
        return name->name;
    return L"";
}

int PackagePayloadInt(const DocPayload* payload, int fallback)
{
    const auto* value = dynamic_cast<const IntPayload*>(payload);
    return value ? value->value : fallback;
}

void AppendXmlText(std::string& out, const wchar_t* text, size_t count, XmlTextFlavour flavour)
{
    const bool odt = flavour == XmlTextFlavour::Odt;
    size_t from = 0;
    for (size_t i = 0; i < count; ++i) {
        const wchar_t c = text[i];
        const char* replacement = nullptr;
        switch (c) {
        case L'<':
            replacement = "&lt;";
            break;
        case L'>':
            replacement = "&gt;";
            break;
        case L'&':
            replacement = "&amp;";
            break;
        case L'\'':
            replacement = "&apos;";
            break;
        case L'"':
            replacement = "&quot;";
            break;
        case 11:
        case 12:
            replacement = "\n";
            break;
        case 131:
            replacement = "\xE2\x80\xA2";
            break;
        case 1:
        case 2:
            replacement = odt ? "" : " ";
            break;
        case 28:
        case 29:
            replacement = odt ? "&quot;" : "";
            break;
        case 19:
            replacement = odt ? "-" : "";
            break;
        case 132:
            replacement = odt ? "\xE2\x84\xA2" : nullptr;
            break;
        case 150:
            replacement = odt ? "-" : nullptr;
            break;
        default:
            if ((c < 32 && c != 9 && c != 10 && c != 13) || c == 0xFFFE || c == 0xFFFF)
                replacement = "";
            break;
        }
        if (replacement) {
            if (i > from)
                AppendUtf8(out, text + from, i - from);
            out += replacement;
            from = i + 1;
        }
    }
    if (count > from)
        AppendUtf8(out, text + from, count - from);
}

bool WritePartFile(const wchar_t* path, const void* bytes, size_t count)
{
    HANDLE file = OpenFileWithRetry(path, GENERIC_WRITE, 0, CREATE_ALWAYS, 5000);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = count == 0 || (WriteFile(file, bytes, DWORD(count), &written, nullptr) && written == count);
    CloseHandle(file);
    return ok;
}

bool PartFileWriter::Open(const wchar_t* path)
{
    Close();
    m_failed = false;
    HANDLE file = OpenFileWithRetry(path, GENERIC_WRITE, 0, CREATE_ALWAYS, 5000);
    if (file == INVALID_HANDLE_VALUE) {
        m_failed = true;
        return false;
    }
    m_file = file;
    return true;
}

bool PartFileWriter::Write(const void* bytes, size_t count)
{
    if (!m_file || m_failed) {
        m_failed = true;
        return false;
    }
    // WriteFile takes 32-bit counts: larger pieces go in slices.
    const char* at = static_cast<const char*>(bytes);
    while (count > 0) {
        const DWORD slice = count > 0x40000000u ? 0x40000000u : DWORD(count);
        DWORD written = 0;
        if (!WriteFile(m_file, at, slice, &written, nullptr) || written != slice) {
            m_failed = true;
            return false;
        }
        at += slice;
        count -= slice;
    }
    return true;
}

bool PartFileWriter::Drain(std::string& text)
{
    const bool ok = Write(text);
    text.clear();
    return ok;
}

bool PartFileWriter::Close()
{
    if (!m_file)
        return false;
    CloseHandle(m_file);
    m_file = nullptr;
    return !m_failed;
}
