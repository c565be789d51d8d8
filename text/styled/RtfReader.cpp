// ReadRtf: RTF from any source into a StyledText, keeping font, size, colour, bold, italic and underline.
#include "text/styled/Rtf.h"

#include "foundation/memory/LArray.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LFormat.h"
#include "text/styled/StyledText.h"

#include <windows.h>

#include <cstring>

namespace {

enum Destination : int32_t { kBody = 0, kFontTable = 1, kColourTable = 2, kIgnored = 3 };

enum Action : int32_t {
    kActAttribute,
    kActHexEscape,
    kActUnicode,
    kActDestination,
    kActCharset,
    kActSkipGroup,
    kActColourComponent,
    kActCharacter,
    kActUnicodeSkip,
    kActFootnoteMark,
};

struct Keyword {
    const char* word;
    Action action;
    int32_t argument;     // attribute kind, destination, colour byte shift or character
    int32_t defaultValue; // for a word without a number
};

// Looked up in this order by exact comparison; a word not here is ignored.
const Keyword kKeywords[] = {
        {"f", kActAttribute, kAttributeFont, 0},
        {"fs", kActAttribute, kAttributeSize, 10},
        {"cf", kActAttribute, kAttributeColour, 0},
        {"b", kActAttribute, kAttributeBold, 1},
        {"i", kActAttribute, kAttributeItalic, 1},
        {"ul", kActAttribute, kAttributeUnderline, 1},
        {"ulnone", kActAttribute, kAttributeUnderline, 0},
        {"'", kActHexEscape, 0, 0},
        {"u", kActUnicode, 0, 0},
        {"fonttbl", kActDestination, kFontTable, 0},
        {"colortbl", kActDestination, kColourTable, 0},
        {"*", kActDestination, kIgnored, 0},
        {"stylesheet", kActDestination, kIgnored, 0},
        // Document information, footnotes, headers and footers are no part of the body's text.
        {"info", kActDestination, kIgnored, 0},
        {"footnote", kActDestination, kIgnored, 0},
        {"header", kActDestination, kIgnored, 0},
        {"headerl", kActDestination, kIgnored, 0},
        {"headerr", kActDestination, kIgnored, 0},
        {"headerf", kActDestination, kIgnored, 0},
        {"footer", kActDestination, kIgnored, 0},
        {"footerl", kActDestination, kIgnored, 0},
        {"footerr", kActDestination, kIgnored, 0},
        {"footerf", kActDestination, kIgnored, 0},
        {"chftn", kActFootnoteMark, 0, 0},
        {"uc", kActUnicodeSkip, 0, 1},
        {"fcharset", kActCharset, 0, 0},
        {"pict", kActSkipGroup, 0, 0},
        {"red", kActColourComponent, 0, 0},
        {"green", kActColourComponent, 8, 0},
        {"blue", kActColourComponent, 16, 0},
        {"par", kActCharacter, 10, 0},
        {"line", kActCharacter, 10, 0},
        {"\n", kActCharacter, 10, 0},
        {"\r", kActCharacter, 13, 0},
        {"tab", kActCharacter, 9, 0},
        {"lquote", kActCharacter, 0x2018, 0},
        {"rquote", kActCharacter, 0x2019, 0},
        {"ldblquote", kActCharacter, 0x201C, 0},
        {"rdblquote", kActCharacter, 0x201D, 0},
        {"{", kActCharacter, '{', 0},
        {"}", kActCharacter, '}', 0},
        {"\\", kActCharacter, '\\', 0},
};

struct CharsetCodePage {
    int32_t charset;
    uint32_t codePage;
};

const CharsetCodePage kCharsets[] = {
        {0, 1252},   {2, 42},     {77, 10000}, {78, 10001}, {79, 10003}, {80, 10008}, {81, 10002}, {83, 10005},
        {84, 10004}, {85, 10006}, {86, 10081}, {87, 10021}, {88, 10029}, {89, 10007}, {128, 932},  {129, 949},
        {130, 1361}, {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
        {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {254, 437},  {255, 850},
};

constexpr int kMaxWordLetters = 30;
constexpr int kMaxNumberChars = 20;
// Escaped bytes are converted in pieces of at most this many.
constexpr uint32_t kMaxEscapedBytes = 4096;

struct GroupState {
    int32_t destination;
    int32_t attributes[kAttributeKindCount];
    bool skip;
    int32_t unicodeSkip; // replacement characters after a "\u" escape (the "\uc" value)
};

// The most replacement characters a "\uc" asks to skip that are honoured.
constexpr int32_t kMaxUnicodeSkip = 16;

struct SavedGroup : LListNode {
    GroupState state;
};

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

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

class RtfReader {
public:
    RtfReader(const char* bytes, StyledText& target) : m_at(bytes ? bytes : ""), m_target(target)
    {
        m_state.destination = kBody;
        for (int32_t& value : m_state.attributes)
            value = 0;
        m_state.attributes[kAttributeSize] = 10;
        m_state.skip = false;
        m_state.unicodeSkip = 1;
    }
    RtfReader(const RtfReader&) = delete;
    RtfReader& operator=(const RtfReader&) = delete;
    ~RtfReader()
    {
        while (m_stack) {
            LListNode* next = m_stack->next;
            LFree(m_stack);
            m_stack = static_cast<SavedGroup*>(next);
        }
    }

    bool Run()
    {
        while (*m_at) {
            const char c = *m_at++;
            bool ok = true;
            if (c == '\\')
                ok = ReadControl();
            else if (c == '{')
                ok = PushGroup();
            else if (c == '}')
                ok = PopGroup();
            else if (c == '\r' || c == '\n')
                continue;
            else if (m_state.skip)
                continue;
            else if (m_hexDigits > 0)
                ok = HexDigit(c);
            else
                AppendChar(static_cast<unsigned char>(c));
            if (!ok) {
                FlushEscapedBytes();
                return false;
            }
        }
        FlushEscapedBytes();
        return true;
    }

private:
    const char* m_at;
    StyledText& m_target;
    GroupState m_state;
    SavedGroup* m_stack = nullptr;
    uint32_t m_depth = 0;
    int32_t m_definedFont = 0; // font number being defined in the font table
    int32_t m_bodyFont = 0;
    LArray<uint32_t> m_codePages; // per font number
    wchar_t m_fontName[kMaxFontNameUnits + 1] = {};
    uint32_t m_fontNameLength = 0;
    uint32_t m_colour = 0;
    uint32_t m_nextColour = 0;
    int m_hexDigits = 0; // digits still to come in a "\'" escape
    int m_hexByte = 0;
    LByteString m_escaped;
    AttributeRun* m_tail = nullptr; // the last run appended: appends stay direct however many runs come
    uint32_t m_footnotes = 0;       // footnote marks met in the body

    // A number after a control word: absent when there is none or it is 20 characters or longer.
    bool ReadNumber(int64_t& value)
    {
        const char* start = m_at;
        int n = 0;
        if (*m_at == '-') {
            ++m_at;
            ++n;
        }
        int digits = 0;
        int64_t magnitude = 0;
        while (*m_at >= '0' && *m_at <= '9' && n < kMaxNumberChars) {
            if (magnitude < 100000000000000000LL)
                magnitude = magnitude * 10 + (*m_at - '0');
            ++m_at;
            ++n;
            ++digits;
        }
        if (digits == 0) {
            m_at = start;
            return false;
        }
        if (n >= kMaxNumberChars)
            return false;
        value = *start == '-' ? -magnitude : magnitude;
        return true;
    }

    bool ReadControl()
    {
        const char c = *m_at;
        if (c == 0)
            return false;
        char word[kMaxWordLetters + 1];
        int length = 0;
        bool hasNumber = false;
        int64_t number = 0;
        if (IsLetter(c)) {
            while (IsLetter(*m_at)) {
                if (length + 1 >= kMaxWordLetters)
                    return false;
                word[length++] = *m_at++;
            }
            word[length] = 0;
            hasNumber = ReadNumber(number);
            if (*m_at == ' ')
                ++m_at;
        } else {
            word[0] = c;
            word[1] = 0;
            ++m_at;
        }
        for (const Keyword& keyword : kKeywords)
            if (std::strcmp(keyword.word, word) == 0)
                return Perform(keyword, hasNumber, number);
        return true;
    }

    bool Perform(const Keyword& keyword, bool hasNumber, int64_t number)
    {
        if (m_state.skip)
            return true;
        if (keyword.action != kActHexEscape)
            FlushEscapedBytes();
        switch (keyword.action) {
        case kActAttribute:
            SetAttribute(keyword.argument, hasNumber ? number : keyword.defaultValue, hasNumber);
            return true;
        case kActHexEscape:
            m_hexDigits = 2;
            m_hexByte = 0;
            return true;
        case kActUnicode:
            if (hasNumber) {
                AppendChar(static_cast<uint16_t>(static_cast<uint64_t>(number) & 0xFFFF));
                SkipReplacement(m_state.unicodeSkip);
            }
            return true;
        case kActUnicodeSkip:
            if (hasNumber)
                m_state.unicodeSkip = number < 0                 ? 0
                                      : number > kMaxUnicodeSkip ? kMaxUnicodeSkip
                                                                 : static_cast<int32_t>(number);
            return true;
        case kActFootnoteMark:
            // The footnote's number stands in the text where the note is anchored.
            if (m_state.destination == kBody) {
                wchar_t digits[12];
                const uint32_t count = FormatToSizedBuffer(digits, 12, L"%u", ++m_footnotes);
                for (uint32_t i = 0; i < count; ++i)
                    AppendChar(digits[i]);
            }
            return true;
        case kActDestination:
            m_state.destination = keyword.argument;
            return true;
        case kActCharset:
            if (hasNumber && m_definedFont >= 0 && CoverFont(m_definedFont))
                m_codePages[static_cast<uint32_t>(m_definedFont)] =
                        CodePageOfCharset(static_cast<int32_t>(number < -1 || number > 1000 ? -1 : number));
            return true;
        case kActSkipGroup:
            m_state.skip = true;
            return true;
        case kActColourComponent:
            if (hasNumber) {
                m_colour &= ~(0xFFu << keyword.argument);
                m_colour |= (static_cast<uint32_t>(number) & 0xFF) << keyword.argument;
            }
            return true;
        case kActCharacter:
            AppendChar(static_cast<wchar_t>(keyword.argument));
            return true;
        }
        return true;
    }

    // The replacement that follows a Unicode escape for readers that do not know it: count characters,
    // each a plain byte, a "\'hh" escape or another control word or symbol. A group's brace ends the
    // replacement early; line ends in the input do not count.
    void SkipReplacement(int32_t count)
    {
        while (count > 0) {
            if (*m_at == '\r' || *m_at == '\n') {
                ++m_at;
                continue;
            }
            if (*m_at == 0 || *m_at == '{' || *m_at == '}')
                return;
            --count;
            if (*m_at != '\\') {
                ++m_at;
            } else if (m_at[1] == '\'' && HexValue(m_at[2]) >= 0 && HexValue(m_at[3]) >= 0) {
                m_at += 4;
            } else if (IsLetter(m_at[1])) {
                ++m_at;
                while (IsLetter(*m_at))
                    ++m_at;
                if (*m_at == '-')
                    ++m_at;
                while (*m_at >= '0' && *m_at <= '9')
                    ++m_at;
                if (*m_at == ' ')
                    ++m_at;
            } else if (m_at[1] != 0) {
                m_at += 2;
            } else {
                return;
            }
        }
    }

    // Font numbers index the tables: one outside 0 to 32,767 is ignored.
    static bool IsFontNumber(int64_t value) { return value >= 0 && value < kMaxStyleTableEntries; }

    bool CoverFont(int32_t font)
    {
        if (!IsFontNumber(font))
            return false;
        const uint32_t needed = static_cast<uint32_t>(font) + 1;
        return m_codePages.count >= needed || m_codePages.SetCount(needed);
    }

    static int32_t Clamp32(int64_t value)
    {
        if (value > 0x7FFFFFFF)
            return 0x7FFFFFFF;
        if (value < -0x7FFFFFFF)
            return -0x7FFFFFFF;
        return static_cast<int32_t>(value);
    }

    void SetAttribute(int32_t kind, int64_t value, bool hasNumber)
    {
        if (m_state.destination == kFontTable) {
            if (kind == kAttributeFont && hasNumber && IsFontNumber(value)) {
                m_definedFont = static_cast<int32_t>(value);
                CoverFont(m_definedFont);
            }
            return;
        }
        if (m_state.destination != kBody)
            return;
        if (kind == kAttributeFont) {
            if (!IsFontNumber(value))
                return;
            m_bodyFont = static_cast<int32_t>(value);
            CoverFont(m_bodyFont);
        }
        m_state.attributes[kind] = Clamp32(value);
        m_target.AppendRun(static_cast<uint32_t>(kind), m_state.attributes[kind], &m_tail);
    }

    bool PushGroup()
    {
        FlushEscapedBytes();
        if (m_depth >= kMaxRtfGroupDepth)
            return false;
        auto* saved = static_cast<SavedGroup*>(LMalloc(sizeof(SavedGroup)));
        if (!saved)
            return false;
        saved->state = m_state;
        saved->next = m_stack;
        m_stack = saved;
        ++m_depth;
        return true;
    }

    bool PopGroup()
    {
        FlushEscapedBytes();
        if (!m_stack)
            return false;
        SavedGroup* saved = m_stack;
        for (uint32_t kind = 0; kind < kAttributeKindCount; ++kind)
            if (saved->state.attributes[kind] != m_state.attributes[kind])
                m_target.AppendRun(kind, saved->state.attributes[kind], &m_tail);
        if (saved->state.attributes[kAttributeFont] != m_state.attributes[kAttributeFont])
            m_bodyFont = saved->state.attributes[kAttributeFont];
        m_state = saved->state;
        m_stack = static_cast<SavedGroup*>(saved->next);
        LFree(saved);
        --m_depth;
        return true;
    }

    bool HexDigit(char c)
    {
        const int value = HexValue(c);
        if (value < 0)
            return false;
        m_hexByte = m_hexByte * 16 + value;
        if (--m_hexDigits > 0)
            return true;
        m_escaped.AppendChar(static_cast<char>(m_hexByte));
        // A following escape joins the same conversion, so that double-byte characters stay whole.
        if (!(m_at[0] == '\\' && m_at[1] == '\'') || m_escaped.length >= kMaxEscapedBytes)
            FlushEscapedBytes();
        return true;
    }

    void FlushEscapedBytes()
    {
        if (m_escaped.length == 0)
            return;
        uint32_t codePage = CP_ACP;
        if (m_bodyFont >= 0 && static_cast<uint32_t>(m_bodyFont) < m_codePages.count &&
            m_codePages[static_cast<uint32_t>(m_bodyFont)] != 0)
            codePage = m_codePages[static_cast<uint32_t>(m_bodyFont)];
        const int inCount = static_cast<int>(m_escaped.length);
        int n = MultiByteToWideChar(codePage, 0, m_escaped.characters, inCount, nullptr, 0);
        if (n <= 0 && codePage != CP_ACP) {
            codePage = CP_ACP;
            n = MultiByteToWideChar(codePage, 0, m_escaped.characters, inCount, nullptr, 0);
        }
        if (n > 0) {
            auto* wide = static_cast<wchar_t*>(LMalloc(static_cast<size_t>(n) * sizeof(wchar_t)));
            if (wide) {
                n = MultiByteToWideChar(codePage, 0, m_escaped.characters, inCount, wide, n);
                for (int i = 0; i < n; ++i)
                    AppendChar(wide[i]);
                LFree(wide);
            }
        }
        m_escaped.length = 0;
        m_escaped.characters[0] = 0;
    }

    void AppendChar(wchar_t c)
    {
        switch (m_state.destination) {
        case kBody:
            m_target.text.AppendChar(c);
            break;
        case kFontTable:
            if (c == ';') {
                m_fontName[m_fontNameLength] = 0;
                if (IsFontNumber(m_definedFont))
                    m_target.SetFontName(static_cast<uint32_t>(m_definedFont),
                                         m_fontNameLength ? m_fontName : L"Arial");
                if (m_definedFont < static_cast<int32_t>(kMaxStyleTableEntries))
                    ++m_definedFont;
                m_fontNameLength = 0;
            } else if (m_fontNameLength < kMaxFontNameUnits) {
                m_fontName[m_fontNameLength++] = c;
            }
            break;
        case kColourTable:
            if (c == ';') {
                if (m_nextColour < kMaxStyleTableEntries)
                    m_target.SetColor(m_nextColour++, LColor{m_colour, 255});
                m_colour = 0;
            }
            break;
        default:
            break;
        }
    }
};

} // namespace

uint32_t CodePageOfCharset(int32_t charset)
{
    for (const CharsetCodePage& entry : kCharsets)
        if (entry.charset == charset)
            return entry.codePage;
    return 0;
}

bool ReadRtf(const char* bytes, StyledText& target)
{
    RtfReader reader(bytes, target);
    return reader.Run();
}
