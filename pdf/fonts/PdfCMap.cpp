#include "pdf/fonts/PdfCMap.h"

#include "foundation/memory/ByteSearch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kMaxHexText = 259;
constexpr size_t kMaxUnits = 259;

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a hex number as "%x" (leading blanks skipped, then digits; at most maxDigits of them, 0 for no
// limit) from text; 0 when there is no digit. consumed (optional) receives the characters read.
uint32_t ReadHex(const std::string& text, size_t from, size_t maxDigits, size_t* consumed = nullptr)
{
    size_t i = from;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    uint32_t value = 0;
    size_t digits = 0;
    for (; i < text.size() && (maxDigits == 0 || digits < maxDigits); ++i, ++digits) {
        int d = HexDigit(text[i]);
        if (d < 0)
            break;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    if (consumed)
        *consumed = digits == 0 ? 0 : i - from;
    return value;
}

// A reader over part of the CMap text: hex strings, lines and counts.
class Scanner {
public:
    Scanner(const char* text, size_t length, size_t position = 0) : m_text(text), m_length(length), m_pos(position) {}

    size_t Position() const { return m_pos; }
    bool AtEnd() const { return m_pos >= m_length; }

    void SkipBlanks(size_t limit)
    {
        while (m_pos < limit && IsBlank(m_text[m_pos]))
            ++m_pos;
    }
    // The text of the hex string starting at the next "<" (blanks skipped before it; nothing else may
    // come first), cut at 259 characters. False when there is none before limit.
    bool HexString(size_t limit, std::string& out)
    {
        SkipBlanks(limit);
        if (m_pos >= limit || m_text[m_pos] != '<')
            return false;
        size_t start = ++m_pos;
        while (m_pos < m_length && m_text[m_pos] != '>')
            ++m_pos;
        out.assign(m_text + start, std::min(m_pos - start, kMaxHexText));
        if (m_pos < m_length)
            ++m_pos; // the ">"
        return true;
    }
    // The next hex string anywhere before limit, other characters skipped.
    bool NextHexString(size_t limit, std::string& out)
    {
        while (m_pos < limit && m_text[m_pos] != '<')
            ++m_pos;
        return HexString(limit, out);
    }
    // The end of the current line (before its line break).
    size_t LineEnd() const
    {
        size_t i = m_pos;
        while (i < m_length && m_text[i] != '\n' && m_text[i] != '\r')
            ++i;
        return i;
    }
    // Moves past the line break at or after position.
    void NextLine()
    {
        m_pos = LineEnd();
        if (m_pos < m_length && m_text[m_pos] == '\r')
            ++m_pos;
        if (m_pos < m_length && m_text[m_pos] == '\n')
            ++m_pos;
    }
    void MoveTo(size_t position) { m_pos = position < m_length ? position : m_length; }
    char Peek() const { return m_pos < m_length ? m_text[m_pos] : 0; }
    void Skip() { ++m_pos; }

private:
    const char* m_text;
    size_t m_length;
    size_t m_pos;
};

// The decimal token just before the keyword at position (blanks between them skipped); 0 when it is
// missing or not a number. The search never leaves the text.
uint32_t CountBefore(const char* text, size_t position)
{
    size_t end = position;
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    size_t start = end;
    while (start > 0 && !IsBlank(text[start - 1]))
        --start;
    std::string token(text + start, end - start);
    long value = std::strtol(token.c_str(), nullptr, 10);
    return value > 0 ? static_cast<uint32_t>(value) : 0;
}

// The next occurrence of the keyword at or after from, or length when there is none.
size_t FindKeyword(const char* text, size_t length, size_t from, const char* keyword)
{
    if (from >= length)
        return length;
    const char* found = FindBytesBM(keyword, text + from, static_cast<intptr_t>(length - from));
    return found ? static_cast<size_t>(found - text) : length;
}

// The hex digits a value needs, rounded up to whole bytes.
uint32_t EvenDigits(uint32_t value)
{
    if (value <= 0xFF)
        return 2;
    if (value <= 0xFFFF)
        return 4;
    if (value <= 0xFFFFFF)
        return 6;
    return 8;
}

void AppendCodePoint(std::wstring& text, uint32_t value)
{
    if (value > 0xFFFF && value <= 0x10FFFF) {
        value -= 0x10000;
        text.push_back(static_cast<wchar_t>(0xD800 + (value >> 10)));
        text.push_back(static_cast<wchar_t>(0xDC00 + (value & 0x3FF)));
    } else {
        text.push_back(static_cast<wchar_t>(value & 0xFFFF));
    }
}

// UTF-16 units read four digits at a time.
std::wstring Units(const std::string& hex)
{
    std::wstring text;
    size_t pos = 0;
    while (pos < hex.size() && text.size() < kMaxUnits) {
        size_t consumed = 0;
        uint32_t unit = ReadHex(hex, pos, 4, &consumed);
        if (consumed == 0)
            break;
        text.push_back(static_cast<wchar_t>(unit));
        pos += consumed;
    }
    return text;
}

} // namespace

void PdfCMap::RaiseCodeLength(uint32_t value)
{
    uint32_t digits = EvenDigits(value);
    if (digits > m_codeLength)
        m_codeLength = digits;
}

void PdfCMap::Parse(const uint8_t* bytes, size_t length)
{
    if (!bytes || length == 0)
        return;
    const char* text = reinterpret_cast<const char*>(bytes);
    ReadCodeSpace(text, length);
    ReadRanges(text, length);
    ReadChars(text, length);
    ReadCidRanges(text, length);
    m_charOrder.resize(m_chars.size());
    for (size_t i = 0; i < m_chars.size(); ++i)
        m_charOrder[i] = static_cast<uint32_t>(i);
    std::stable_sort(m_charOrder.begin(), m_charOrder.end(),
                     [this](uint32_t a, uint32_t b) { return m_chars[a].code < m_chars[b].code; });
}

const PdfCMap::CharEntry* PdfCMap::FindChar(uint32_t code) const
{
    const auto at = std::lower_bound(m_charOrder.begin(), m_charOrder.end(), code,
                                     [this](uint32_t index, uint32_t value) { return m_chars[index].code < value; });
    return at != m_charOrder.end() && m_chars[*at].code == code ? &m_chars[*at] : nullptr;
}

void PdfCMap::ReadCodeSpace(const char* text, size_t length)
{
    size_t start = FindKeyword(text, length, 0, "begincodespacerange");
    if (start >= length)
        return;
    size_t end = FindKeyword(text, length, start, "endcodespacerange");
    if (end - start > kMaxHexText)
        end = start + kMaxHexText;
    Scanner scanner(text, end, start + std::strlen("begincodespacerange"));
    std::string low, high;
    uint32_t bestHigh = 0;
    bool any = false;
    while (scanner.HexString(end, low) && !low.empty() && scanner.HexString(end, high) && !high.empty()) {
        uint32_t value = ReadHex(high, 0, 0) & 0xFFFF;
        size_t digits = high.size();
        while (digits > 0 && IsBlank(high[digits - 1]))
            --digits;
        if (!any || value >= bestHigh) {
            bestHigh = value;
            m_codeLength = static_cast<uint32_t>(digits);
            any = true;
        }
    }
}

void PdfCMap::ReadRanges(const char* text, size_t length)
{
    const char* keyword = "beginbfrange";
    for (size_t at = FindKeyword(text, length, 0, keyword); at < length;
         at = FindKeyword(text, length, at + std::strlen(keyword), keyword)) {
        uint32_t count = CountBefore(text, at);
        Scanner scanner(text, length, at + std::strlen(keyword));
        scanner.NextLine();
        for (uint32_t n = 0; n < count && !scanner.AtEnd(); ++n) {
            size_t lineEnd = scanner.LineEnd();
            std::string lowText, highText;
            if (scanner.NextHexString(lineEnd, lowText) && scanner.NextHexString(lineEnd, highText)) {
                uint32_t low = ReadHex(lowText, 0, 0);
                uint32_t high = ReadHex(highText, 0, 0);
                scanner.SkipBlanks(lineEnd);
                if (scanner.Peek() == '[') {
                    // The array may run over several lines; the next entry starts on the line after "]". Texts
                    // beyond the range's codes are never looked up and are not kept.
                    scanner.Skip();
                    ArrayRangeEntry entry{low, high, {}};
                    const uint64_t codes = high >= low ? uint64_t(high) - low + 1 : 0;
                    std::string item;
                    while (!scanner.AtEnd() && scanner.Peek() != ']') {
                        if (scanner.Peek() == '<') {
                            scanner.HexString(length, item);
                            if (item.empty() || entry.texts.size() >= codes)
                                continue;
                            entry.texts.push_back(item.size() <= 4
                                                          ? std::wstring(1, static_cast<wchar_t>(ReadHex(item, 0, 0)))
                                                          : Units(item));
                        } else {
                            scanner.Skip();
                        }
                    }
                    RaiseCodeLength(low);
                    RaiseCodeLength(high);
                    m_arrays.push_back(std::move(entry));
                } else {
                    std::string destination;
                    while (scanner.NextHexString(lineEnd, destination)) {
                        uint32_t value = ReadHex(destination, 0, 0);
                        if (value > 0xFFFF)
                            continue;
                        m_ranges.push_back({low, high, static_cast<uint16_t>(value)});
                        RaiseCodeLength(low);
                        RaiseCodeLength(high);
                    }
                }
            }
            scanner.NextLine();
        }
    }
}

void PdfCMap::ReadChars(const char* text, size_t length)
{
    const char* keyword = "beginbfchar";
    for (size_t at = FindKeyword(text, length, 0, keyword); at < length;) {
        uint32_t count = CountBefore(text, at);
        Scanner scanner(text, length, at + std::strlen(keyword));
        std::string source, destination;
        for (uint32_t n = 0; n < count; ++n) {
            if (!scanner.NextHexString(length, source) || !scanner.NextHexString(length, destination))
                break;
            uint32_t code = ReadHex(source, 0, 0);
            std::string digits = destination;
            if (digits.size() > 4) {
                size_t begin = 0;
                while (begin < digits.size() && IsBlank(digits[begin]))
                    ++begin;
                size_t end = begin;
                while (end < digits.size() && !IsBlank(digits[end]))
                    ++end;
                digits = digits.substr(begin, end - begin);
            }
            std::wstring units = Units(digits);
            if (units.empty() || units[0] == 0)
                continue;
            m_chars.push_back({code, std::move(units)});
            RaiseCodeLength(code);
        }
        at = FindKeyword(text, length, scanner.Position(), keyword);
    }
}

void PdfCMap::ReadCidRanges(const char* text, size_t length)
{
    const char* keyword = "begincidrange";
    for (size_t at = FindKeyword(text, length, 0, keyword); at < length;
         at = FindKeyword(text, length, at + std::strlen(keyword), keyword)) {
        uint32_t count = CountBefore(text, at);
        Scanner scanner(text, length, at + std::strlen(keyword));
        scanner.NextLine();
        for (uint32_t n = 0; n < count && !scanner.AtEnd(); ++n) {
            size_t lineEnd = scanner.LineEnd();
            std::string lowText, highText;
            if (scanner.NextHexString(lineEnd, lowText) && scanner.NextHexString(lineEnd, highText)) {
                const size_t from = std::min(scanner.Position(), lineEnd);
                std::string rest(text + from, lineEnd - from);
                long cid = std::strtol(rest.c_str(), nullptr, 10);
                m_cidRanges.push_back(
                        {ReadHex(lowText, 0, 0), ReadHex(highText, 0, 0), cid > 0 ? static_cast<uint32_t>(cid) : 0u});
            }
            scanner.NextLine();
        }
    }
}

bool PdfCMap::HasMapping(uint32_t code) const
{
    for (const RangeEntry& range : m_ranges)
        if (range.low <= code && code <= range.high)
            return true;
    for (const ArrayRangeEntry& range : m_arrays)
        if (range.low <= code && code <= range.high)
            return true;
    return FindChar(code) != nullptr;
}

bool PdfCMap::MapToUnicode(uint32_t code, std::wstring& text) const
{
    text.clear();
    for (const RangeEntry& range : m_ranges) {
        if (range.low <= code && code <= range.high) {
            AppendCodePoint(text, range.first + (code - range.low));
            return true;
        }
    }
    for (const ArrayRangeEntry& range : m_arrays) {
        if (range.low <= code && code <= range.high) {
            size_t index = code - range.low;
            if (index < range.texts.size())
                text = range.texts[index];
            return true;
        }
    }
    if (const CharEntry* entry = FindChar(code)) {
        text = entry->text;
        return true;
    }
    return false;
}
