#include "pdf/PdfLexer.h"

#include "pdf/PdfFile.h"

#include <cstdlib>
#include <cstring>

bool IsPdfWhiteSpace(uint8_t byte)
{
    return byte == 0 || byte == 9 || byte == 10 || byte == 12 || byte == 13 || byte == 32;
}

bool IsPdfDelimiter(uint8_t byte)
{
    return byte == '%' || byte == '(' || byte == ')' || byte == '/' || byte == '<' || byte == '>' || byte == '[' ||
           byte == ']' || byte == '{' || byte == '}';
}

bool PdfToken::IsKeyword(const char* word) const
{
    return kind == kPdfKeyword && static_cast<PdfString*>(object.Get())->Equals(word);
}

namespace {

int HexValue(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A failed allocation (null object) gives no token, which ends every reader's loop.
PdfToken MakeToken(int kind, PdfObject* object, size_t offset)
{
    PdfToken token;
    if (object == nullptr)
        return token;
    token.kind = kind;
    token.object = object;
    token.offset = offset;
    return token;
}

PdfToken Keyword(const char* word, size_t length, size_t offset)
{
    auto* string = new PdfString(word, length);
    return MakeToken(kPdfKeyword, string, offset);
}

} // namespace

void PdfLexer::SetPosition(size_t position)
{
    m_position = position < m_length ? position : m_length;
    m_pending.clear();
    m_peekCount = 0;
}

void PdfLexer::SkipWhiteSpace()
{
    for (;;) {
        while (m_position < m_length && m_bytes[m_position] <= 32)
            ++m_position;
        if (m_position >= m_length || m_bytes[m_position] != '%')
            return;
        while (m_position < m_length && m_bytes[m_position] != '\r' && m_bytes[m_position] != '\n')
            ++m_position;
    }
}

PdfToken PdfLexer::NextToken()
{
    m_peekCount = 0;
    if (!m_pending.empty()) {
        PdfToken token = std::move(m_pending.front());
        m_pending.pop_front();
        return token;
    }
    return ReadToken();
}

PdfToken PdfLexer::PeekToken()
{
    if (m_peekCount >= m_pending.size())
        m_pending.push_back(ReadToken());
    return m_pending[m_peekCount++];
}

PdfToken PdfLexer::ReadToken()
{
    SkipWhiteSpace();
    if (m_position >= m_length)
        return PdfToken();
    m_tokenStart = m_position;
    const uint8_t c = m_bytes[m_position];
    switch (c) {
    case '(':
        ++m_position;
        return ReadLiteralString();
    case ')':
    case '}':
        return PdfToken();
    case '/':
        ++m_position;
        return ReadName();
    case '<':
        if (m_position + 1 < m_length && m_bytes[m_position + 1] == '<') {
            m_position += 2;
            return Keyword("<<", 2, m_tokenStart);
        }
        ++m_position;
        return ReadHexString();
    case '>':
        if (m_position + 1 < m_length && m_bytes[m_position + 1] == '>') {
            m_position += 2;
            return Keyword(">>", 2, m_tokenStart);
        }
        return PdfToken();
    case '[':
    case ']':
        ++m_position;
        return Keyword(reinterpret_cast<const char*>(&m_bytes[m_tokenStart]), 1, m_tokenStart);
    case '{':
        ++m_position;
        return ReadProcedure();
    default:
        break;
    }
    if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'))
        return ReadNumber();
    const size_t start = m_position;
    while (m_position < m_length && m_position - start < 259 && IsPdfRegular(m_bytes[m_position]))
        ++m_position;
    const size_t n = m_position - start;
    const char* word = reinterpret_cast<const char*>(m_bytes + start);
    if (n == 0) { // a byte that is neither white space, delimiter nor regular cannot occur; stay safe
        ++m_position;
        return PdfToken();
    }
    if (n == 4 && std::memcmp(word, "null", 4) == 0)
        return MakeToken(kPdfNull, new PdfNull(), start);
    if (n == 4 && std::memcmp(word, "true", 4) == 0)
        return MakeToken(kPdfBoolean, new PdfBoolean(true), start);
    if (n == 5 && std::memcmp(word, "false", 5) == 0)
        return MakeToken(kPdfBoolean, new PdfBoolean(false), start);
    return Keyword(word, n, start);
}

PdfToken PdfLexer::ReadNumber()
{
    char text[64];
    size_t n = 0;
    bool dot = false;
    const size_t start = m_position;
    text[n++] = static_cast<char>(m_bytes[m_position]);
    dot = m_bytes[m_position] == '.';
    ++m_position;
    while (m_position < m_length) {
        const uint8_t c = m_bytes[m_position];
        if (!((c >= '0' && c <= '9') || c == '.'))
            break;
        if (c == '.')
            dot = true;
        if (n < sizeof(text) - 1)
            text[n++] = static_cast<char>(c);
        ++m_position;
    }
    text[n] = 0;
    if (!dot)
        return MakeToken(kPdfInteger, new PdfInteger(std::strtoll(text, nullptr, 10)), start);
    return MakeToken(kPdfReal, new PdfReal(std::strtod(text, nullptr)), start);
}

PdfToken PdfLexer::ReadLiteralString()
{
    auto* string = new PdfString();
    if (string == nullptr)
        return EndAfterFailedAllocation();
    PdfToken token = MakeToken(kPdfString, string, m_tokenStart);
    int depth = 1;
    while (m_position < m_length) {
        uint8_t c = m_bytes[m_position++];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0)
                break;
        } else if (c == '\\') {
            if (m_position >= m_length)
                return PdfToken(); // the bytes end inside an escape
            c = m_bytes[m_position++];
            switch (c) {
            case 'n':
                c = '\n';
                break;
            case 'r':
                c = '\r';
                break;
            case 't':
                c = '\t';
                break;
            case 'b':
                c = '\b';
                break;
            case 'f':
                c = '\f';
                break;
            case '\n':
                continue;
            case '\r':
                if (m_position < m_length && m_bytes[m_position] == '\n')
                    ++m_position;
                continue;
            default:
                if (c >= '0' && c <= '7') {
                    int value = c - '0';
                    for (int k = 0;
                         k < 2 && m_position < m_length && m_bytes[m_position] >= '0' && m_bytes[m_position] <= '7';
                         ++k)
                        value = value * 8 + (m_bytes[m_position++] - '0');
                    c = static_cast<uint8_t>(value & 0xFF);
                }
                break;
            }
        }
        string->AppendByte(c);
    }
    string->valid = true;
    return token;
}

PdfToken PdfLexer::EndAfterFailedAllocation()
{
    m_position = m_length;
    m_pending.clear();
    m_peekCount = 0;
    return PdfToken();
}

PdfToken PdfLexer::ReadName()
{
    auto* name = new PdfName();
    if (name == nullptr)
        return EndAfterFailedAllocation();
    PdfToken token = MakeToken(kPdfName, name, m_tokenStart);
    size_t count = 0;
    while (m_position < m_length && count < 519) {
        uint8_t c = m_bytes[m_position];
        if (IsPdfWhiteSpace(c)) {
            ++m_position;
            break;
        }
        if (IsPdfDelimiter(c))
            break;
        ++m_position;
        if (c == '#') {
            if (m_position + 1 < m_length && HexValue(m_bytes[m_position]) >= 0 &&
                HexValue(m_bytes[m_position + 1]) >= 0) {
                c = static_cast<uint8_t>(HexValue(m_bytes[m_position]) * 16 + HexValue(m_bytes[m_position + 1]));
                m_position += 2;
            } else {
                continue;
            }
        }
        name->AppendByte(c);
        ++count;
    }
    name->valid = true;
    return token;
}

PdfToken PdfLexer::ReadHexString()
{
    // Scanned in one pass: bytes that end before ">" give no token, as any other byte does.
    auto* string = new PdfString();
    if (string == nullptr)
        return EndAfterFailedAllocation();
    PdfToken token = MakeToken(kPdfString, string, m_tokenStart);
    string->hex = true;
    int high = -1;
    while (m_position < m_length) {
        const uint8_t c = m_bytes[m_position++];
        if (c == '>') {
            if (high >= 0)
                string->AppendByte(static_cast<uint8_t>(high << 4));
            string->valid = true;
            return token;
        }
        if (IsPdfWhiteSpace(c))
            continue;
        const int v = HexValue(c);
        if (v < 0)
            return PdfToken();
        if (high < 0) {
            high = v;
        } else {
            string->AppendByte(static_cast<uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    return PdfToken();
}

PdfToken PdfLexer::ReadProcedure()
{
    const size_t start = m_position;
    int depth = 1;
    int parens = 0;
    size_t end = m_length;
    while (m_position < m_length) {
        const uint8_t c = m_bytes[m_position++];
        if (c == '\\') {
            if (m_position < m_length)
                ++m_position;
        } else if (c == '(') {
            ++parens;
        } else if (c == ')') {
            if (parens > 0)
                --parens;
        } else if (parens == 0 && c == '{') {
            ++depth;
        } else if (parens == 0 && c == '}') {
            if (--depth == 0) {
                end = m_position - 1;
                break;
            }
        }
    }
    auto* text = new PdfString(m_bytes + start, (end < m_position ? end : m_position) - start);
    if (text == nullptr)
        return EndAfterFailedAllocation();
    text->valid = true;
    return MakeToken(kPdfProcedure, text, m_tokenStart);
}

namespace {

// After an integer token: a reference when the next two tokens are an integer and "R".
bool TakeReference(PdfLexer& lexer, PdfFile* file, const PdfToken& first, PdfObjectPtr& out)
{
    PdfToken second = lexer.PeekToken();
    if (second.kind != kPdfInteger)
        return false;
    PdfToken third = lexer.PeekToken();
    if (!third.IsKeyword("R"))
        return false;
    lexer.NextToken();
    lexer.NextToken();
    out = new PdfReference(file, static_cast<PdfInteger*>(first.object.Get())->Value(),
                           static_cast<PdfInteger*>(second.object.Get())->Value());
    return true;
}

void DecryptIfNeeded(PdfFile* file, PdfObject* string)
{
    if (!file || !file->Decrypting())
        return;
    const auto pair = file->CurrentObject();
    if (pair.first > 0 && pair.second >= 0)
        file->DecryptString(*static_cast<PdfString*>(string), pair.first, pair.second);
}

} // namespace

PdfPtr<PdfArray> ParseArray(PdfLexer& lexer, PdfFile* file, bool afterBracket, int depth)
{
    if (!afterBracket && !lexer.NextToken().IsKeyword("["))
        return nullptr;
    if (depth >= kPdfMaxDepth)
        return nullptr;
    PdfPtr<PdfArray> array(new PdfArray(file));
    if (!array)
        return nullptr;
    array->valid = true;
    for (;;) {
        PdfToken token = lexer.NextToken();
        if (!token || token.IsKeyword("]"))
            return array;
        if (token.IsKeyword("<<")) {
            PdfPtr<PdfDictionary> dictionary = ParseDictionary(lexer, file, depth + 1);
            if (!dictionary)
                return array;
            array->Append(dictionary);
        } else if (token.IsKeyword("[")) {
            PdfPtr<PdfArray> nested = ParseArray(lexer, file, true, depth + 1);
            if (!nested)
                return array;
            array->Append(nested);
        } else if (token.kind == kPdfKeyword) {
            PdfPtr<PdfArray> empty(new PdfArray(file));
            if (empty)
                empty->valid = true;
            return empty;
        } else if (token.kind == kPdfInteger) {
            PdfObjectPtr reference;
            array->Append(TakeReference(lexer, file, token, reference) ? reference : token.object);
        } else {
            if (token.kind == kPdfString)
                DecryptIfNeeded(file, token.object.Get());
            array->Append(token.object);
        }
    }
}

PdfPtr<PdfDictionary> ParseDictionary(PdfLexer& lexer, PdfFile* file, int depth)
{
    if (depth >= kPdfMaxDepth)
        return nullptr;
    PdfPtr<PdfDictionary> dictionary(new PdfDictionary(file));
    if (!dictionary)
        return nullptr;
    dictionary->valid = true;
    while (!lexer.AtEnd()) {
        PdfToken key = lexer.NextToken();
        if (!key || key.kind == kPdfKeyword || key.kind != kPdfName)
            break;
        PdfToken value = lexer.NextToken();
        if (!value)
            break;
        std::string name = static_cast<PdfString*>(key.object.Get())->Bytes();
        if (name.size() > 127)
            name.resize(127);
        if (value.IsKeyword("[")) {
            PdfPtr<PdfArray> array = ParseArray(lexer, file, true, depth + 1);
            if (!array)
                break;
            dictionary->Set(name, kPdfArray, array);
        } else if (value.IsKeyword("<<")) {
            PdfPtr<PdfDictionary> nested = ParseDictionary(lexer, file, depth + 1);
            if (!nested)
                break;
            dictionary->Set(name, kPdfDictionary, nested);
        } else if (value.kind == kPdfKeyword) {
            dictionary->Set(name, kPdfString, nullptr);
            if (value.IsKeyword(">>"))
                break;
        } else if (value.kind == kPdfInteger) {
            PdfObjectPtr reference;
            if (TakeReference(lexer, file, value, reference))
                dictionary->Set(name, kPdfReference, reference);
            else
                dictionary->Set(name, kPdfInteger, value.object);
        } else {
            if (value.kind == kPdfString)
                DecryptIfNeeded(file, value.object.Get());
            dictionary->Set(name, value.kind, value.object);
        }
    }
    return dictionary;
}

bool ReadObjectHeader(const uint8_t* bytes, size_t length, int32_t& number, int32_t& generation, size_t& after)
{
    size_t i = 0;
    auto skip = [&]() {
        for (;;) {
            while (i < length && IsPdfWhiteSpace(bytes[i]))
                ++i;
            if (i < length && bytes[i] == '%') {
                while (i < length && bytes[i] != '\r' && bytes[i] != '\n')
                    ++i;
                continue;
            }
            return;
        }
    };
    int64_t values[2] = {0, 0};
    for (int w = 0; w < 3; ++w) {
        skip();
        const size_t start = i;
        while (i < length && i - start < 259 && IsPdfRegular(bytes[i]))
            ++i;
        const size_t n = i - start;
        if (n == 0)
            return false;
        if (w < 2) {
            int64_t v = 0;
            for (size_t k = start; k < i; ++k) {
                if (bytes[k] < '0' || bytes[k] > '9')
                    return false;
                if (v < 0x7FFFFFFF)
                    v = v * 10 + (bytes[k] - '0');
            }
            values[w] = v > 0x7FFFFFFF ? 0x7FFFFFFF : v;
        } else if (n != 3 || std::memcmp(bytes + start, "obj", 3) != 0) {
            return false;
        }
    }
    number = static_cast<int32_t>(values[0]);
    generation = static_cast<int32_t>(values[1]);
    after = i;
    return true;
}

bool ParseObjectText(PdfObject& object, const uint8_t* bytes, size_t length)
{
    int32_t number = 0;
    int32_t generation = 0;
    size_t after = 0;
    if (ReadObjectHeader(bytes, length, number, generation, after)) {
        object.number = number;
        object.generation = generation;
        return object.ParseText(bytes + after, length - after);
    }
    return object.ParseText(bytes, length);
}
