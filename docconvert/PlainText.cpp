#include "docconvert/PlainText.h"

#include "docconvert/ConversionHelpers.h"
#include "docconvert/DocTextHelpers.h"
#include "docconvert/DocumentModel.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/TextFile.h"
#include "foundation/threads/LTaskContext.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct ByteOrderMark {
    unsigned char bytes[4];
    size_t length;
};

// Tested in order; the first mark that starts the file wins (so FF FE 00 00 reads as UTF-16 LE).
const ByteOrderMark kByteOrderMarkTable[] = {
        {{0xEF, 0xBB, 0xBF}, 3},
        {{0xFE, 0xFF}, 2},
        {{0xFF, 0xFE}, 2},
        {{0x00, 0x00, 0xFE, 0xFF}, 4},
        {{0xFF, 0xFE, 0x00, 0x00}, 4},
        {{0x2B, 0x2F, 0x76, 0x38}, 4},
        {{0x2B, 0x2F, 0x76, 0x39}, 4},
        {{0x2B, 0x2F, 0x76, 0x2B}, 4},
        {{0x2B, 0x2F, 0x76, 0x2F}, 4},
        {{0xF7, 0x64, 0x4C}, 3},
        {{0xDD, 0x73, 0x66, 0x73}, 4},
        {{0x0E, 0xFE, 0xFF}, 3},
        {{0xFB, 0xEE, 0x28}, 3},
        {{0xFB, 0xEE, 0x28, 0xFF}, 4},
        {{0x84, 0x31, 0x95, 0x33}, 4},
};
constexpr int kNoByteOrderMark = 15;

// Decodes the file's bytes (followed by zero bytes) into wide text that ends at its first zero unit.
std::wstring DecodeText(const std::vector<unsigned char>& data, size_t size)
{
    int index = FindByteOrderMark(data.data(), size);
    const auto* bytes = data.data();
    const size_t zero = strnlen(reinterpret_cast<const char*>(bytes), size);
    bool marked = index != kNoByteOrderMark;
    if (!marked && IsUtf8Text(bytes, uint32_t(zero)))
        index = 0;
    std::wstring text;
    auto convert = [&text](UINT codePage, const char* from, size_t length) {
        if (!length)
            return;
        const int units = MultiByteToWideChar(codePage, 0, from, int(length), nullptr, 0);
        if (units <= 0)
            return;
        text.resize(size_t(units));
        MultiByteToWideChar(codePage, 0, from, int(length), &text[0], units);
    };
    switch (index) {
    case 0: {
        const char* from = reinterpret_cast<const char*>(bytes) + (marked ? 3 : 0);
        convert(CP_UTF8, from, strnlen(from, size - (marked ? 3 : 0)));
        break;
    }
    case 1:
    case 2:
    case 4:
        for (size_t at = 2; at + 1 < size + 2; at += 2) {
            const wchar_t unit =
                    index == 1 ? wchar_t(bytes[at] << 8 | bytes[at + 1]) : wchar_t(bytes[at] | bytes[at + 1] << 8);
            if (!unit)
                break;
            text.push_back(unit);
        }
        break;
    case 3:
        // UTF-32 big-endian after its four mark bytes.
        for (size_t at = 4; at + 3 < size; at += 4) {
            uint32_t cp = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
                          bytes[at + 3];
            if (!cp)
                break;
            if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                cp = 0xFFFD;
            if (cp >= 0x10000) {
                text.push_back(wchar_t(0xD800 + ((cp - 0x10000) >> 10)));
                text.push_back(wchar_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            } else {
                text.push_back(wchar_t(cp));
            }
        }
        break;
    default:
        // The system ANSI code page; the mark bytes of the rarer encodings stay part of the text.
        convert(CP_ACP, reinterpret_cast<const char*>(bytes), zero);
        break;
    }
    return text;
}

} // namespace

int FindByteOrderMark(const unsigned char* bytes, size_t size)
{
    for (int i = 0; i < kNoByteOrderMark; ++i) {
        const ByteOrderMark& mark = kByteOrderMarkTable[i];
        if (size >= mark.length && std::memcmp(bytes, mark.bytes, mark.length) == 0)
            return i;
    }
    return kNoByteOrderMark;
}

bool ReadPlainText(const wchar_t* path, ConvertedDocument& document, LTaskContext* task)
{
    HANDLE file = OpenFileWithRetry(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 1000);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER fileSize{};
    bool readAll = GetFileSizeEx(file, &fileSize) && fileSize.QuadPart < 0x7FFFFFF0;
    std::vector<unsigned char> data;
    size_t size = 0;
    if (readAll) {
        size = size_t(fileSize.QuadPart);
        data.assign(size + 4, 0);
        DWORD read = 0;
        readAll = size == 0 || (ReadFile(file, data.data(), DWORD(size), &read, nullptr) && read == size);
    }
    CloseHandle(file);
    if (!readAll)
        return false;

    const std::wstring text = DecodeText(data, size);
    DocTokenAppender append(document);
    const wchar_t* at = text.c_str();
    const wchar_t* end = at + text.size();
    while (!IsTaskStopping(task)) {
        const wchar_t* line = at;
        while (at < end && *at != L'\r' && *at != L'\n')
            ++at;
        if (at > line)
            append.AppendText(line, uint32_t(at - line));
        if (at >= end)
            break;
        const wchar_t first = *at++;
        if (at < end && (*at == L'\r' || *at == L'\n') && *at != first)
            ++at;
        // A break at the very end of the file ends the last line and adds nothing.
        if (at >= end)
            break;
        append.Append(DocKind::LineBreak);
    }
    return true;
}

namespace {

constexpr int32_t kMaxListLevel = 255;

// A writer's output: collected in memory and committed to the file in one go at the end.
class TextOutput {
public:
    std::string bytes;

    bool Commit(const wchar_t* path) const { return CommitOutputFile(path, bytes.data(), bytes.size()); }
};

void AppendPayloadText(std::string& out, const DocToken& token)
{
    const auto* payload = dynamic_cast<const TextPayload*>(token.payload);
    if (payload)
        AppendUtf8(out, payload->Text(), payload->Length());
}

// The state of one plain-text walk.
class PlainTextWriter {
public:
    explicit PlainTextWriter(std::string& out) : m_out(out) {}

    void Handle(const DocToken& token);

private:
    void WriteItemPrefix();

    std::string& m_out;
    int32_t m_level = -1;
    bool m_inList = false;
    bool m_numberPending = false;
    bool m_headerSkip = false;
    bool m_footerSkip = false;
    bool m_inTable = false;
    bool m_cellEnded = true;
    ListDefinitionStore m_store;
    int32_t m_counters[kMaxListLevel + 1] = {};
};

void PlainTextWriter::WriteItemPrefix()
{
    const int32_t level = m_level < 0 ? 0 : m_level;
    m_out.append(size_t(level) * 5, ' ');
    const int32_t format = m_store.FormatOf(level);
    if (format == kListBullet) {
        m_out += "* ";
        return;
    }
    if (format == kListNone)
        return;
    std::string pattern;
    const wchar_t* levelText = m_store.TextOf(level);
    char number[48];
    if (*levelText) {
        AppendUtf8(pattern, levelText, wcslen(levelText));
        pattern += ' ';
    } else {
        std::snprintf(number, sizeof(number), "%%%d. ", level + 1);
        pattern = number;
    }
    for (int32_t c = 0; c <= level; ++c) {
        char placeholder[16];
        std::snprintf(placeholder, sizeof(placeholder), "%%%d", c + 1);
        if (pattern.find(placeholder) == std::string::npos)
            continue;
        const int32_t counter = m_counters[c];
        switch (m_store.FormatOf(c)) {
        case kListUpperRoman:
            FormatRomanNarrow(number, counter);
            break;
        case kListLowerLetter:
            std::snprintf(number, sizeof(number), "%c", char('a' + counter - 1));
            break;
        case kListUpperLetter:
            std::snprintf(number, sizeof(number), "%c", char('A' + counter - 1));
            break;
        default:
            std::snprintf(number, sizeof(number), "%d", counter);
            break;
        }
        ReplaceAllNarrow(pattern, placeholder, number);
    }
    m_out += pattern;
}

void PlainTextWriter::Handle(const DocToken& token)
{
    switch (token.kind) {
    case DocKind::Text:
        if (m_headerSkip || m_footerSkip)
            break;
        if (m_inList && m_numberPending) {
            WriteItemPrefix();
            m_numberPending = false;
        }
        AppendPayloadText(m_out, token);
        break;
    case DocKind::LineBreak:
    case DocKind::ParagraphEnd:
        m_out += m_inTable ? "\t" : "\r\n";
        m_cellEnded = true;
        break;
    case DocKind::CellBegin:
        m_cellEnded = false;
        break;
    case DocKind::CellEnd:
        // A cell whose text has no paragraph end of its own is still kept apart from the next one.
        if (m_inTable && !m_cellEnded)
            m_out += '\t';
        m_cellEnded = true;
        break;
    case DocKind::Tab:
        m_out += '\t';
        break;
    case DocKind::HeaderBegin:
        m_headerSkip = true;
        break;
    case DocKind::HeaderEnd:
        m_headerSkip = false;
        break;
    case DocKind::FooterBegin:
        m_footerSkip = true;
        break;
    case DocKind::FooterEnd:
        m_footerSkip = false;
        break;
    case DocKind::TableBegin:
        m_inTable = true;
        m_out += "\r\n";
        break;
    case DocKind::TableEnd:
        m_inTable = false;
        break;
    case DocKind::RowEnd:
        m_out += "\r\n\r\n";
        break;
    case DocKind::ListItem:
        m_inList = true;
        if (m_level >= 0)
            ++m_counters[m_level];
        m_out += "\r\n";
        m_numberPending = true;
        break;
    case DocKind::ListLevel: {
        const auto* payload = dynamic_cast<const IntPayload*>(token.payload);
        if (!payload)
            break;
        // Levels beyond the counters share the deepest one.
        int32_t level = payload->value;
        level = level < 0 ? 0 : (level > kMaxListLevel ? kMaxListLevel : level);
        if (m_level >= 0) {
            for (int32_t c = m_level; c < level; ++c)
                if (m_counters[c] == 0)
                    m_counters[c] = m_store.StartAt(c);
        }
        if (m_counters[level] == 0 || level > m_level)
            m_counters[level] = m_store.StartAt(level) - 1;
        m_level = level;
        break;
    }
    case DocKind::ListBegin:
        m_level = 0;
        break;
    case DocKind::ListEnd:
        m_level = -1;
        m_inList = false;
        m_store.Clear();
        std::memset(m_counters, 0, sizeof(m_counters));
        break;
    case DocKind::ListLevelDefinition:
        if (const auto* payload = dynamic_cast<const ListLevelPayload*>(token.payload))
            m_store.Add(payload->def);
        break;
    default:
        break;
    }
}

// The state of one XML walk.
class ContentXmlWriter {
public:
    explicit ContentXmlWriter(std::string& out) : m_out(out) {}

    void Handle(const DocToken& token);
    void Finish();

private:
    std::string& m_out;
    std::string m_run;
    bool m_paragraphOpen = false;
    bool m_itemOpen = false;
    bool m_headerSkip = false;
    bool m_footerSkip = false;
};

void ContentXmlWriter::Handle(const DocToken& token)
{
    switch (token.kind) {
    case DocKind::Text:
        if (m_headerSkip || m_footerSkip)
            break;
        if (!m_paragraphOpen && !m_itemOpen) {
            m_out += "<p>";
            m_paragraphOpen = true;
        }
        m_run.clear();
        AppendPayloadText(m_run, token);
        EscapeXmlText(m_out, m_run.data(), m_run.size());
        break;
    case DocKind::LineBreak:
    case DocKind::ParagraphEnd:
        if (!m_paragraphOpen && !m_itemOpen)
            m_out += "<p>";
        m_out += "</p>";
        m_paragraphOpen = m_itemOpen = false;
        break;
    case DocKind::ListItem:
        if (m_itemOpen)
            m_out += "</p>";
        m_out += "<p>";
        m_itemOpen = true;
        break;
    case DocKind::ListEnd:
        if (m_itemOpen)
            m_out += "</p>";
        m_itemOpen = false;
        break;
    case DocKind::HeaderBegin:
        m_headerSkip = true;
        break;
    case DocKind::HeaderEnd:
        m_headerSkip = false;
        break;
    case DocKind::FooterBegin:
        m_footerSkip = true;
        break;
    case DocKind::FooterEnd:
        m_footerSkip = false;
        break;
    default:
        break;
    }
}

void ContentXmlWriter::Finish()
{
    if (m_itemOpen)
        m_out += "</p>";
    if (m_paragraphOpen)
        m_out += "</p>";
    m_out += "</Content>";
}

} // namespace

void EscapeXmlText(std::string& target, const char* text, size_t count)
{
    target.reserve(target.size() + count + 260);
    for (size_t i = 0; i < count; ++i) {
        switch (text[i]) {
        case '"':
            target += "&quot;";
            break;
        case '&':
            target += "&amp;";
            break;
        case '\'':
            target += "&apos;";
            break;
        case '<':
            target += "&lt;";
            break;
        case '>':
            target += "&gt;";
            break;
        default:
            target += text[i];
            break;
        }
    }
}

bool WritePlainText(const wchar_t* path, const ConvertedDocument& document, LTaskContext* task)
{
    TextOutput output;
    output.bytes = "\xEF\xBB\xBF";
    PlainTextWriter writer(output.bytes);
    for (const DocToken* token = document.tokens; token; token = token->next) {
        if (IsTaskStopping(task))
            return false;
        writer.Handle(*token);
    }
    return output.Commit(path);
}

bool WriteContentXml(const wchar_t* path, const ConvertedDocument& document, LTaskContext* task)
{
    TextOutput output;
    output.bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Content>\n";
    ContentXmlWriter writer(output.bytes);
    for (const DocToken* token = document.tokens; token; token = token->next) {
        if (IsTaskStopping(task))
            return false;
        writer.Handle(*token);
    }
    writer.Finish();
    return output.Commit(path);
}
