#include "docconvert/wordperfect/WordPerfectReader.h"

#include "docconvert/DocumentModel.h"
#include "docconvert/compound/CompoundFile.h"
#include "foundation/files/FileRetry.h"
#include "foundation/text/LString.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWpcSignature = 0x435057FF;
constexpr uint32_t kEncryptedSignature = 0x6161FFFE;

wchar_t g_charsetPathForTesting[MAX_PATH] = {};

uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Total length of the WordPerfect 4.2 code a byte starts: -1 an ordinary character, 0 a code that runs
// to the next occurrence of its own byte, else the fixed length.
int WordPerfect42CodeLength(uint8_t b)
{
    if (b <= 8 || (b >= 14 && b <= 127))
        return -1;
    if (b <= 13 || (b >= 0x80 && b <= 0xBF) || b == 0xDF)
        return 1;
    switch (b) {
    case 0xC2:
    case 0xCA:
    case 0xCD:
    case 0xCF:
    case 0xE1:
    case 0xE7:
    case 0xE8:
        return 3;
    case 0xC1:
    case 0xC6:
    case 0xCC:
    case 0xCE:
    case 0xD3:
    case 0xD4:
    case 0xD5:
    case 0xD8:
    case 0xD9:
    case 0xDA:
    case 0xDB:
    case 0xDE:
    case 0xE0:
    case 0xEC:
    case 0xF4:
        return 4;
    case 0xC3:
    case 0xC4:
    case 0xF6:
        return 5;
    case 0xC0:
    case 0xC5:
    case 0xC7:
    case 0xCB:
    case 0xD0:
    case 0xD6:
    case 0xE4:
    case 0xF0:
        return 6;
    case 0xC8:
        return 8;
    case 0xE6:
        return 11;
    case 0xEF:
        return 18;
    case 0xE5:
        return 23;
    case 0xDD:
        return 24;
    case 0xEB:
        return 32;
    case 0xC9:
        return 42;
    case 0xEE:
        return 44;
    case 0xF3:
        return 100;
    case 0xF1:
        return 106;
    case 0xE3:
        return 150;
    default:
        return 0;
    }
}

// Total length of a fixed-length function of WordPerfect 5 (0xC0 to 0xCF) or 6 (0xF0 on); 0 for 0xFF,
// which runs to the next 0xFF.
int FixedFunctionLength(uint8_t b)
{
    static const uint8_t kWp5[16] = {4, 9, 11, 3, 3, 5, 6, 7, 4, 5, 6, 6, 8, 10, 10, 12};
    static const uint8_t kWp6[16] = {4, 5, 3, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 8, 8, 0};
    if (b >= 0xF0)
        return kWp6[b - 0xF0];
    return kWp5[b - 0xC0];
}

// WordPerfect 6's single-byte characters 1 to 32.
const uint8_t kWp6Latin[32] = {0xE5, 0xC5, 0xE6, 0xC6, 0xE4, 0xC4, 0xE1, 0xE0, 0xE2, 0xE3, 0xC3,
                               0xE7, 0xC7, 0xEB, 0xE9, 0xC9, 0xE8, 0xEA, 0xED, 0xF1, 0xD1, 0xF8,
                               0xD8, 0xF5, 0xD5, 0xF6, 0xD6, 0xFC, 0xDC, 0xFA, 0xF9, 0xDF};

struct CharMapping {
    int set;
    int number;
    int unicode;
};

void CharsetPath(wchar_t* out)
{
    if (g_charsetPathForTesting[0]) {
        wcscpy(out, g_charsetPathForTesting);
        return;
    }
    out[0] = 0;
    wchar_t module[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, module, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    wchar_t* slash = wcsrchr(module, L'\\');
    if (slash)
        *slash = 0;
    _snwprintf(out, MAX_PATH - 1, L"%ls\\doc\\wpdcharset6.enc", module);
    out[MAX_PATH - 1] = 0;
}

// Reads "set,number,unicode" lines; comments begin with ";", a value beginning with "?" is skipped.
void LoadWordPerfectCharsetTable(std::vector<CharMapping>& table)
{
    wchar_t path[MAX_PATH];
    CharsetPath(path);
    if (!path[0])
        return;
    FILE* file = _wfopen(path, L"rb");
    if (!file)
        return;
    std::string content;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), file)) > 0)
        content.append(chunk, n);
    fclose(file);
    size_t at = 0;
    while (at < content.size()) {
        size_t end = content.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(at, end - at);
        at = end;
        // CR, LF, CR LF or LF CR end a line.
        if (at < content.size()) {
            const char first = content[at++];
            if (at < content.size() && (content[at] == '\r' || content[at] == '\n') && content[at] != first)
                ++at;
        }
        std::vector<char> text(line.begin(), line.end());
        text.push_back(0);
        TrimBlanksA(text.data());
        const char* p = text.data();
        if (!*p || *p == ';')
            continue;
        std::string tokens[3];
        for (int t = 0; t < 3; ++t) {
            while (*p == ' ' || *p == '\t')
                ++p;
            if (t < 2) {
                while (*p && *p != ',' && tokens[t].size() < 9)
                    tokens[t] += *p++;
                while (*p && *p != ',')
                    ++p;
                if (*p == ',')
                    ++p;
            } else {
                while (static_cast<unsigned char>(*p) > 32 && tokens[t].size() < 259)
                    tokens[t] += *p++;
            }
        }
        if (tokens[2].empty() || tokens[2][0] == '?')
            continue;
        table.push_back({atoi(tokens[0].c_str()), atoi(tokens[1].c_str()), atoi(tokens[2].c_str())});
    }
}

class WordPerfectWalk {
public:
    WordPerfectWalk(ConvertedDocument& document) : m_out(document) {}

    void Char(wchar_t c) { m_pending.push_back(c); }
    void LineBreak() { Emit(DocKind::LineBreak); }
    void Tab() { Emit(DocKind::Tab); }
    void Flush()
    {
        if (!m_pending.empty())
            m_out.AppendText(m_pending.data(), static_cast<uint32_t>(m_pending.size()));
        m_pending.clear();
    }

    void Map6(uint8_t b)
    {
        if (b == 0 || (b >= 0x86 && b <= 0xA3))
            return;
        if (b <= 32)
            Char(kWp6Latin[b - 1]);
        else if (b == 0x80 || b == 0x81)
            Char(L' ');
        else if (b >= 0x82 && b <= 0x85)
            Char(L'-');
        else if ((b >= 0xB7 && b <= 0xBC) || (b >= 0xCA && b <= 0xCF))
            LineBreak();
        else
            Char(b);
    }

    void Map5(uint8_t b)
    {
        if (b == 10 || b == 11 || b == 13 || b == 0x90 || (b >= 0x93 && b <= 0x95))
            LineBreak();
        else if (b >= 0xA9 && b <= 0xAE)
            Char(L'-');
        else if ((b >= 1 && b <= 31) || (b >= 0x96 && b <= 0xA8) || b >= 0xAF)
            return;
        else
            Char(b);
    }

    void Extended(int set, int number)
    {
        if (m_table.empty())
            LoadWordPerfectCharsetTable(m_table);
        for (const CharMapping& m : m_table)
            if (m.set == set && m.number == number) {
                Char(static_cast<wchar_t>(m.unicode & 0xFFFF));
                return;
            }
        Char(L'?');
    }

private:
    void Emit(int32_t kind)
    {
        Flush();
        m_out.Append(kind);
    }

    DocTokenAppender m_out;
    std::vector<wchar_t> m_pending;
    std::vector<CharMapping> m_table;
};

// The 4.2 walk: characters, tabs and line ends; other codes skipped by their length. Returns the
// position after the code, or size when it runs past the end.
uint32_t ReadWordPerfect42Code(const uint8_t* bytes, uint32_t size, uint32_t at, WordPerfectWalk& walk)
{
    const uint8_t b = bytes[at];
    const int length = WordPerfect42CodeLength(b);
    if (length < 0) {
        walk.Char(b);
        return at + 1;
    }
    if (length == 1) {
        if (b == 9 || b == 0xDF)
            walk.Tab();
        else if (b == 10 || b == 13)
            walk.LineBreak();
        return at + 1;
    }
    if (length > 1)
        return static_cast<uint32_t>(std::min<uint64_t>(size, uint64_t(at) + length));
    const void* next = at + 1 < size ? memchr(bytes + at + 1, b, size - at - 1) : nullptr;
    return next ? static_cast<uint32_t>(static_cast<const uint8_t*>(next) - bytes) + 1 : size;
}

bool ReadWordPerfectBody(const uint8_t* bytes, uint32_t size, ConvertedDocument& document)
{
    FreeTokenList(document.tokens);
    if (!bytes || size == 0)
        return false;
    uint32_t start = 0;
    const int format = DetectWordPerfectFormat(bytes, size, &start);
    if (format == kNotWordPerfect || format == kWordPerfectEncrypted)
        return false;
    if (start >= size)
        return false;
    WordPerfectWalk walk(document);
    uint32_t at = start;
    while (at < size) {
        const uint8_t b = bytes[at];
        if (format == kWordPerfect42) {
            at = ReadWordPerfect42Code(bytes, size, at, walk);
            continue;
        }
        if ((format == kWordPerfect6 && b >= 0xF0) || (format == kWordPerfect5 && b >= 0xC0 && b <= 0xCF)) {
            if (b == 0xFF) {
                const void* next = at + 1 < size ? memchr(bytes + at + 1, 0xFF, size - at - 1) : nullptr;
                if (!next)
                    break;
                at = static_cast<uint32_t>(static_cast<const uint8_t*>(next) - bytes) + 1;
                continue;
            }
            const uint32_t length = static_cast<uint32_t>(FixedFunctionLength(b));
            if (uint64_t(at) + length > size)
                break;
            if (b == 0xF0 || b == 0xC0)
                walk.Extended(bytes[at + 2], bytes[at + 1]);
            at += length;
            continue;
        }
        if (b < 0xD0) {
            if (format == kWordPerfect6 && b != 0xB3)
                walk.Map6(b);
            else
                walk.Map5(b);
            ++at;
            continue;
        }
        // A variable-length function: subfunction, 16-bit length, then that many bytes (in WordPerfect
        // 6 the length counts the four bytes already read).
        if (uint64_t(at) + 4 > size)
            break;
        const uint8_t sub = bytes[at + 1];
        uint32_t length = uint32_t(bytes[at + 2]) | uint32_t(bytes[at + 3]) << 8;
        if (format == kWordPerfect6) {
            if (b == 0xD0 && ((sub >= 1 && sub <= 6) || (sub >= 20 && sub <= 25)))
                walk.LineBreak();
            length = length >= 4 ? length - 4 : 0;
        } else if (b == 0xDC && sub == 1) {
            walk.LineBreak();
        }
        if (b == 0xDF)
            walk.Tab();
        if (uint64_t(at) + 4 + length > size)
            break;
        at += 4 + length;
    }
    walk.Flush();
    return true;
}

} // namespace

void TrimBlanksA(char* text)
{
    if (!text)
        return;
    size_t length = strlen(text);
    while (length > 0 && text[length - 1] == ' ')
        text[--length] = 0;
    size_t lead = 0;
    while (text[lead] == ' ')
        ++lead;
    if (lead)
        memmove(text, text + lead, length - lead + 1);
}

void SetWordPerfectCharsetPathForTesting(const wchar_t* path)
{
    g_charsetPathForTesting[0] = 0;
    if (path) {
        wcsncpy(g_charsetPathForTesting, path, MAX_PATH - 1);
        g_charsetPathForTesting[MAX_PATH - 1] = 0;
    }
}

int DetectWordPerfectFormat(const uint8_t* bytes, uint32_t size, uint32_t* documentStart)
{
    if (documentStart)
        *documentStart = 0;
    if (size >= 16) {
        const uint32_t signature = Get32(bytes);
        if (signature == kWpcSignature) {
            const uint8_t fileType = bytes[9];
            const uint8_t major = bytes[10];
            const uint16_t encryption = uint16_t(bytes[12] | bytes[13] << 8);
            if (fileType != 0x0A)
                return kNotWordPerfect;
            if (encryption > 0)
                return kWordPerfectEncrypted;
            if (documentStart)
                *documentStart = Get32(bytes + 4);
            return major == 0 ? kWordPerfect5 : kWordPerfect6;
        }
        if (signature == kEncryptedSignature)
            return kWordPerfectEncrypted;
    }
    int recognised = 0;
    for (uint32_t at = 0; at < size && recognised < 4;) {
        const uint8_t b = bytes[at];
        const int length = WordPerfect42CodeLength(b);
        if (length < 0) {
            ++at;
        } else if (length == 1) {
            ++recognised;
            ++at;
        } else if (length > 1) {
            if (uint64_t(at) + length - 1 < size && bytes[at + length - 1] == b) {
                ++recognised;
                at += length;
            } else {
                ++at;
            }
        } else {
            const void* next = at + 1 < size ? memchr(bytes + at + 1, b, size - at - 1) : nullptr;
            if (!next)
                break;
            ++recognised;
            at = static_cast<uint32_t>(static_cast<const uint8_t*>(next) - bytes) + 1;
        }
    }
    return recognised > 0 ? kWordPerfect42 : kNotWordPerfect;
}

bool ReadWordPerfectDocument(const wchar_t* path, ConvertedDocument& document)
{
    FreeTokenList(document.tokens);
    HANDLE handle = OpenFileWithRetry(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 3000);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    uint8_t signature[8] = {};
    DWORD got = 0;
    const bool read = ReadFile(handle, signature, sizeof(signature), &got, nullptr) && got == sizeof(signature);
    CloseHandle(handle);
    if (!read || !CheckCompoundSignature(signature, got))
        return false;
    CompoundFile file;
    if (!file.Open(path))
        return false;
    const CompoundStream* stream = file.FindStream("PerfectOffice_MAIN", 0);
    if (!stream || !stream->data.data || stream->data.size == 0)
        return false;
    return ReadWordPerfectBody(stream->data.data, stream->data.size, document);
}
