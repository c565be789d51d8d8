#include "pdf/PdfFile.h"

#include "foundation/threads/LTaskContext.h"
#include "pdf/PdfLexer.h"
#include "pdf/PdfSecurity.h"
#include "pdf/PdfStream.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace {

constexpr wchar_t kDocumentCorrupted[] = L"The PDF Document is corrupted";
constexpr wchar_t kFileCorrupted[] = L"This file is corrupted";

int64_t Key(int32_t number, int32_t generation)
{
    return (static_cast<int64_t>(number) << 32) | static_cast<uint32_t>(generation);
}

const uint8_t* FindBytes(const uint8_t* data, size_t length, const char* text, size_t n)
{
    for (size_t i = 0; i + n <= length;) {
        const void* hit = std::memchr(data + i, text[0], length - i);
        if (!hit)
            return nullptr;
        i = static_cast<size_t>(static_cast<const uint8_t*>(hit) - data);
        if (i + n <= length && std::memcmp(data + i, text, n) == 0)
            return data + i;
        ++i;
    }
    return nullptr;
}

bool IsDigit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

// Reads an unsigned decimal number at p (after white space); false when there is none.
bool ScanNumber(const uint8_t* data, size_t size, size_t& p, int64_t& value)
{
    while (p < size && IsPdfWhiteSpace(data[p]))
        ++p;
    if (p >= size || !IsDigit(data[p]))
        return false;
    value = 0;
    while (p < size && IsDigit(data[p])) {
        if (value < (int64_t(1) << 50))
            value = value * 10 + (data[p] - '0');
        ++p;
    }
    return p >= size || !IsPdfRegular(data[p]);
}

} // namespace

void PdfXrefTable::Add(const PdfXrefEntry& entry)
{
    if (entry.number < 0)
        return;
    const auto number = static_cast<uint32_t>(entry.number);
    if (number < m_directLimit) {
        if (number >= m_direct.size()) {
            size_t size = m_direct.size() < 64 ? 64 : m_direct.size() * 2;
            while (size <= number)
                size *= 2;
            if (size > m_directLimit)
                size = m_directLimit;
            PdfXrefEntry empty;
            empty.number = -1;
            m_direct.resize(size, empty);
        }
        PdfXrefEntry& slot = m_direct[number];
        if (slot.number < 0) {
            slot = entry;
            ++m_count;
            return;
        }
        if (slot.generation == entry.generation)
            return; // the first entry read wins
    }
    const int64_t key = Key(entry.number, entry.generation);
    if (m_other.find(key) != m_other.end())
        return;
    m_other.emplace(key, entry);
    ++m_count;
}

const PdfXrefEntry* PdfXrefTable::Find(int32_t number, int32_t generation) const
{
    if (number < 0)
        return nullptr;
    if (static_cast<size_t>(number) < m_direct.size()) {
        const PdfXrefEntry& slot = m_direct[static_cast<size_t>(number)];
        if (slot.number >= 0 && slot.generation == generation)
            return &slot;
    }
    if (m_other.empty())
        return nullptr;
    auto it = m_other.find(Key(number, generation));
    return it == m_other.end() ? nullptr : &it->second;
}

void PdfXrefTable::Clear()
{
    m_direct.clear();
    m_other.clear();
    m_count = 0;
}

PdfFile::PdfFile() = default;
PdfFile::~PdfFile() = default;

bool PdfFile::Open(const wchar_t* path)
{
    if (!LMappedFile::Open(path))
        return false;
    OpenBytes(GetData(), GetSize());
    return true;
}

void PdfFile::OpenBytes(const uint8_t* bytes, size_t length)
{
    m_data = bytes;
    m_size = bytes ? length : 0;
    // A file of n bytes holds far fewer than n / 4 objects; larger numbers are kept aside.
    uint64_t limit = m_size / 4 + 1024;
    if (limit > (1u << 23))
        limit = 1u << 23;
    m_table.SetDirectLimit(static_cast<uint32_t>(limit));
}

void PdfFile::ReadHeader(int& major, int& minor)
{
    major = 0;
    minor = 0;
    m_headerOffset = 0;
    size_t p = 0;
    bool found = false;
    while (p < m_size) {
        size_t end = p;
        while (end < m_size && m_data[end] != '\r' && m_data[end] != '\n')
            ++end;
        if (end == p)
            break; // an empty line ends the search
        if (end - p >= 5 && std::memcmp(m_data + p, "%PDF-", 5) == 0) {
            found = true;
            break;
        }
        p = end;
        if (p < m_size && m_data[p] == '\r')
            ++p;
        if (p < m_size && m_data[p] == '\n')
            ++p;
    }
    if (!found) {
        // Junk with empty lines before the header: look through the first kilobyte for it.
        const size_t limit = m_size < 1024 ? m_size : 1024;
        for (p = 0; p + 5 <= limit; ++p)
            if (std::memcmp(m_data + p, "%PDF-", 5) == 0) {
                found = true;
                break;
            }
    }
    if (!found)
        return;
    char line[260];
    size_t n = 0;
    while (p + n < m_size && n < 259 && m_data[p + n] != '\r' && m_data[p + n] != '\n') {
        line[n] = static_cast<char>(m_data[p + n]);
        ++n;
    }
    line[n] = 0;
    m_headerOffset = static_cast<int64_t>(p);
    if (std::sscanf(line, "%%PDF-%d.%d", &major, &minor) != 2) {
        major = 0;
        minor = 0;
    }
}

bool PdfFile::FindStartXref(int64_t& offset) const
{
    size_t end = m_size;
    while (end > 0 && m_data[end - 1] == 0)
        --end;
    auto search = [&](size_t from) {
        for (size_t i = end; i >= from + 9 && i >= 9; --i) {
            const size_t at = i - 9;
            if (m_data[at] != 's' || std::memcmp(m_data + at, "startxref", 9) != 0)
                continue;
            size_t p = at + 9;
            while (p < m_size && m_data[p] <= 32)
                ++p;
            size_t start = p;
            int64_t value = 0;
            bool digits = true;
            while (p < m_size && m_data[p] > 32 && p - start < 259) {
                if (!IsDigit(m_data[p]))
                    digits = false;
                else if (value < (int64_t(1) << 50))
                    value = value * 10 + (m_data[p] - '0');
                ++p;
            }
            if (digits && p > start && value > 0) {
                offset = value;
                return true;
            }
        }
        return false;
    };
    return search(end > 1024 ? end - 1024 : 0) || (end > 1024 && search(0));
}

int PdfFile::ReadCrossReference(LTaskContext& task)
{
    m_table.Clear();
    m_trailers.clear();
    int64_t startxref = 0;
    if (!FindStartXref(startxref))
        return RebuildByScanning();
    int64_t offset = m_headerOffset + startxref;
    if (offset >= static_cast<int64_t>(m_size)) {
        SetLastError(kDocumentCorrupted);
        return 2;
    }
    size_t p = static_cast<size_t>(offset);
    while (p < m_size && m_data[p] <= 32)
        ++p;
    const bool table = p + 4 <= m_size && std::memcmp(m_data + p, "xref", 4) == 0;
    if (!table && (p >= m_size || !IsDigit(m_data[p])))
        return RebuildByScanning(); // the offset leads to no section: the file was shifted or damaged
    std::set<size_t> visited;
    size_t position = static_cast<size_t>(offset);
    bool first = true;
    for (;;) {
        if (!visited.insert(position).second)
            return 0; // the chain returns to a section already read
        int64_t prev = 0;
        const int result = table ? ReadTableSection(position, task, prev) : ReadStreamSection(position, task, prev);
        if (result != 0) {
            // Nothing readable where the offset points (a shifted file): rebuild by scanning.
            if (result == 2 && m_trailers.empty())
                return RebuildByScanning();
            if (table)
                return 0;
            if (result == 2)
                SetLastError(kDocumentCorrupted);
            return result;
        }
        first = false;
        if (prev <= 0)
            return 0;
        int64_t next = m_headerOffset + prev;
        if (next > static_cast<int64_t>(m_size))
            next = static_cast<int64_t>(m_size);
        position = static_cast<size_t>(next);
    }
    (void)first;
}

int PdfFile::ReadTableSection(size_t position, LTaskContext& task, int64_t& prev)
{
    prev = -1;
    size_t p = position;
    while (p < m_size && IsPdfWhiteSpace(m_data[p]))
        ++p;
    if (!(p + 4 <= m_size && std::memcmp(m_data + p, "xref", 4) == 0 &&
          (p + 4 == m_size || !IsPdfRegular(m_data[p + 4]))))
        return ReadStreamSection(position, task, prev);
    p += 4;
    uint32_t entries = 0;
    for (;;) {
        // A subsection: first number, count and an entry's offset ahead.
        size_t q = p;
        int64_t first = 0;
        int64_t count = 0;
        int64_t probe = 0;
        if (!ScanNumber(m_data, m_size, q, first) || !ScanNumber(m_data, m_size, q, count))
            break;
        size_t headerEnd = q;
        if (!ScanNumber(m_data, m_size, q, probe))
            break;
        p = headerEnd;
        int64_t number = first;
        bool firstEntry = true;
        for (;;) {
            size_t e = p;
            int64_t offset = 0;
            int64_t generation = 0;
            if (!ScanNumber(m_data, m_size, e, offset) || !ScanNumber(m_data, m_size, e, generation))
                break;
            while (e < m_size && IsPdfWhiteSpace(m_data[e]))
                ++e;
            if (e >= m_size || (m_data[e] != 'f' && m_data[e] != 'n') ||
                (e + 1 < m_size && IsPdfRegular(m_data[e + 1])))
                break;
            const bool inUse = m_data[e] == 'n';
            p = e + 1;
            if (firstEntry && first == 1 && offset == 0 && generation == 65535) {
                // The free head of object 0 written one number too high: it does not advance the numbering.
                firstEntry = false;
                --number;
            } else if (inUse && number > 0 && number <= 0x7FFFFFFF && generation <= 0x7FFFFFFF) {
                PdfXrefEntry entry;
                entry.offset = offset;
                entry.number = static_cast<int32_t>(number);
                entry.generation = static_cast<int32_t>(generation);
                m_table.Add(entry);
            }
            firstEntry = false;
            ++number;
            if (++entries % 100 == 0 && task.IsStopRequested())
                return 1;
        }
    }
    PdfLexer lexer(m_data, m_size);
    lexer.SetPosition(p);
    for (;;) {
        PdfToken token = lexer.NextToken();
        if (!token)
            return 2;
        if (token.IsKeyword("trailer"))
            break;
    }
    if (!lexer.NextToken().IsKeyword("<<"))
        return 2;
    PdfPtr<PdfDictionary> trailer = ParseDictionary(lexer, this);
    if (!trailer)
        return 2;
    m_trailers.push_back(trailer);
    // A hybrid file names a cross-reference stream that holds its compressed objects.
    int64_t stream = 0;
    if (trailer->GetInteger64("XRefStm", stream) && stream > 0 &&
        m_headerOffset + stream < static_cast<int64_t>(m_size)) {
        int64_t ignored = 0;
        const size_t keep = m_trailers.size();
        if (ReadStreamSection(static_cast<size_t>(m_headerOffset + stream), task, ignored) == 0 &&
            m_trailers.size() > keep)
            m_trailers.pop_back();
    }
    prev = 0;
    trailer->GetInteger64("Prev", prev);
    return 0;
}

int PdfFile::ReadStreamSection(size_t position, LTaskContext& task, int64_t& prev)
{
    prev = 0;
    if (position >= m_size)
        return 2;
    PdfPtr<PdfStream> stream(new PdfStream(this));
    if (!ParseObjectText(*stream, m_data + position, m_size - position) || !stream->valid)
        return 2;
    PdfDictionary& dictionary = *stream->dictionary;
    int32_t size = 0;
    if (!dictionary.GetIntegerValue("Size", size) || size < 0)
        return 2;
    dictionary.GetInteger64("Prev", prev);
    PdfPtr<PdfArray> widths = dictionary.GetArray("W");
    if (!widths)
        return 2;
    int32_t w[3] = {0, 0, 0};
    for (int32_t i = 0; i < widths->Count() && i < 3; ++i)
        if (!widths->IntegerAt(i, w[i]) || w[i] < 0 || w[i] > 8)
            return 2;
    const size_t entrySize = static_cast<size_t>(w[0]) + w[1] + w[2];
    if (entrySize == 0)
        return 2;
    std::vector<std::pair<int64_t, int64_t>> ranges;
    if (PdfPtr<PdfArray> index = dictionary.GetArray("Index")) {
        for (int32_t i = 0; i + 1 < index->Count(); i += 2) {
            int32_t first = 0;
            int32_t count = 0;
            if (!index->IntegerAt(i, first) || !index->IntegerAt(i + 1, count) || first < 0 || count < 0)
                return 2;
            ranges.emplace_back(first, count);
        }
    } else {
        ranges.emplace_back(0, size);
    }
    const auto* data = reinterpret_cast<const uint8_t*>(stream->decoded.data());
    const size_t length = stream->decoded.size();
    size_t p = 0;
    uint32_t entries = 0;
    auto field = [&](int width) {
        uint64_t value = 0;
        for (int k = 0; k < width; ++k)
            value = (value << 8) | data[p++];
        return value;
    };
    for (const auto& range : ranges) {
        for (int64_t number = range.first; number < range.first + range.second; ++number) {
            if (p + entrySize > length)
                break;
            const uint64_t type = w[0] ? field(w[0]) : 1;
            const uint64_t second = field(w[1]);
            const uint64_t third = field(w[2]);
            if (number > 0 && number <= 0x7FFFFFFF && (type == 1 || type == 2)) {
                PdfXrefEntry entry;
                entry.number = static_cast<int32_t>(number);
                if (type == 1) {
                    entry.offset = static_cast<int64_t>(second & 0x7FFFFFFFFFFFFFFFull);
                    entry.generation = static_cast<int32_t>(third & 0x7FFFFFFF);
                } else {
                    entry.compressed = true;
                    entry.streamNumber = static_cast<int32_t>(second & 0x7FFFFFFF);
                    entry.index = static_cast<int32_t>(third & 0x7FFFFFFF);
                }
                m_table.Add(entry);
            }
            if (++entries % 100 == 0 && task.IsStopRequested())
                return 1;
        }
    }
    m_trailers.push_back(stream->dictionary);
    return 0;
}

int PdfFile::RebuildByScanning()
{
    PdfLexer lexer(m_data, m_size);
    while (!lexer.AtEnd()) {
        PdfToken token = lexer.NextToken();
        if (!token) {
            // No token can start here (a stray ")" or a broken string): move on by one byte.
            const size_t at = lexer.Position();
            lexer.SetPosition((at > lexer.TokenStart() ? at : lexer.TokenStart()) + 1);
            continue;
        }
        if (token.kind == kPdfInteger) {
            PdfToken second = lexer.PeekToken();
            if (second.kind != kPdfInteger)
                continue;
            PdfToken third = lexer.PeekToken();
            if (!third.IsKeyword("obj"))
                continue;
            lexer.NextToken();
            lexer.NextToken();
            const int64_t number = static_cast<PdfInteger*>(token.object.Get())->value;
            const int64_t generation = static_cast<PdfInteger*>(second.object.Get())->value;
            if (number > 0 && number <= 0x7FFFFFFF && generation >= 0 && generation <= 0x7FFFFFFF) {
                PdfXrefEntry entry;
                entry.number = static_cast<int32_t>(number);
                entry.generation = static_cast<int32_t>(generation);
                entry.offset = static_cast<int64_t>(token.offset) - m_headerOffset;
                m_table.Add(entry);
            }
        } else if (token.IsKeyword("trailer")) {
            if (lexer.PeekToken().IsKeyword("<<")) {
                lexer.NextToken();
                PdfPtr<PdfDictionary> trailer = ParseDictionary(lexer, this);
                if (trailer && trailer->Has("Root"))
                    m_trailers.push_back(trailer);
            }
        } else if (token.IsKeyword("<<")) {
            PdfPtr<PdfDictionary> dictionary = ParseDictionary(lexer, this);
            int32_t length = 0;
            if (dictionary && lexer.PeekToken().IsKeyword("stream")) {
                // Binary data are jumped over, by a direct Length, else up to "endstream".
                lexer.NextToken();
                size_t next = lexer.Position();
                if (next < m_size && m_data[next] == '\r')
                    ++next;
                if (next < m_size && m_data[next] == '\n')
                    ++next;
                if (dictionary->GetIntegerValue("Length", length) && length > 0) {
                    next += static_cast<size_t>(length);
                } else {
                    const uint8_t* end = FindBytes(m_data + next, m_size - next, "endstream", 9);
                    next = end ? static_cast<size_t>(end - m_data) : m_size;
                }
                lexer.SetPosition(next >= m_size ? (m_size ? m_size - 1 : 0) : next);
                if (dictionary->NameIs("Type", "XRef") && dictionary->Has("Root"))
                    m_trailers.push_back(dictionary);
            } else if (dictionary && dictionary->NameIs("Type", "XRef") && dictionary->Has("Root")) {
                // A cross-reference stream's dictionary is a trailer too.
                m_trailers.push_back(dictionary);
            }
        }
    }
    if (m_table.Count() > 0 && !m_trailers.empty())
        return 0;
    SetLastError(kDocumentCorrupted);
    return 2;
}

bool PdfFile::HeaderMatches(size_t position, int32_t number, int32_t generation) const
{
    int32_t n = 0;
    int32_t g = 0;
    size_t after = 0;
    const size_t length = m_size - position < 64 ? m_size - position : 64;
    return ReadObjectHeader(m_data + position, length, n, g, after) && n == number && g == generation;
}

bool PdfFile::SearchObject(int32_t number, int32_t generation, size_t& position)
{
    if (!m_textIndexBuilt) {
        // One pass over the text: every "N G obj" preceded by a byte of 32 or less; the first wins.
        m_textIndexBuilt = true;
        for (size_t i = 1; i + 3 <= m_size;) {
            const void* hit = std::memchr(m_data + i, 'o', m_size - i);
            if (!hit)
                break;
            const size_t at = static_cast<size_t>(static_cast<const uint8_t*>(hit) - m_data);
            i = at + 1;
            if (at + 3 > m_size || m_data[at + 1] != 'b' || m_data[at + 2] != 'j' ||
                (at + 3 < m_size && IsPdfRegular(m_data[at + 3])))
                continue;
            size_t q = at;
            auto readBack = [&](int64_t& value) {
                size_t spaces = 0;
                while (q > 0 && IsPdfWhiteSpace(m_data[q - 1])) {
                    --q;
                    ++spaces;
                }
                if (!spaces)
                    return false;
                const size_t end = q;
                while (q > 0 && IsDigit(m_data[q - 1]) && end - q < 11)
                    --q;
                if (q == end)
                    return false;
                value = 0;
                for (size_t k = q; k < end; ++k)
                    value = value * 10 + (m_data[k] - '0');
                return true;
            };
            int64_t g = 0;
            int64_t n = 0;
            if (!readBack(g) || !readBack(n) || q == 0 || m_data[q - 1] > 32 || n > 0x7FFFFFFF || g > 0x7FFFFFFF)
                continue;
            m_textIndex.emplace(Key(static_cast<int32_t>(n), static_cast<int32_t>(g)), q);
        }
    }
    auto it = m_textIndex.find(Key(number, generation));
    if (it == m_textIndex.end())
        return false;
    position = it->second;
    return true;
}

bool PdfFile::Locate(int32_t number, int32_t generation, size_t& position, int32_t& streamNumber)
{
    streamNumber = 0;
    if (const PdfXrefEntry* entry = m_table.Find(number, generation)) {
        if (entry->compressed) {
            if (entry->streamNumber <= 0 || entry->streamNumber == number)
                return false;
            streamNumber = entry->streamNumber;
            return true;
        }
        int64_t at = m_headerOffset + entry->offset;
        if (at < 0)
            at = 0;
        if (at > static_cast<int64_t>(m_size))
            at = static_cast<int64_t>(m_size);
        position = static_cast<size_t>(at);
        if (position < m_size && HeaderMatches(position, number, generation))
            return true;
        // The offset does not hold the object: look for its header in the text.
    }
    if (SearchObject(number, generation, position))
        return true;
    SetLastError(kFileCorrupted);
    return false;
}

bool PdfFile::EnterResolve()
{
    if (m_resolveDepth >= kPdfMaxDepth)
        return false;
    ++m_resolveDepth;
    return true;
}

std::pair<int32_t, int32_t> PdfFile::CurrentObject() const
{
    return m_objectStack.empty() ? std::make_pair(0, 0) : m_objectStack.back();
}

void PdfFile::PushObject(int32_t number, int32_t generation)
{
    m_objectStack.emplace_back(number, generation);
}

void PdfFile::PopObject()
{
    if (!m_objectStack.empty())
        m_objectStack.pop_back();
}

PdfObjectStream* PdfFile::LoadObjectStream(int32_t number)
{
    for (auto& stream : m_objectStreams)
        if (stream->number == number)
            return stream.Get();
    size_t position = 0;
    int32_t inner = 0;
    if (!Locate(number, 0, position, inner) || inner != 0)
        return nullptr;
    PdfPtr<PdfObjectStream> stream(new PdfObjectStream(this));
    PushObject(number, 0);
    ParseObjectText(*stream, m_data + position, m_size - position);
    PopObject();
    if (!stream->valid)
        return nullptr;
    stream->number = number;
    m_objectStreams.insert(m_objectStreams.begin(), stream);
    return stream.Get();
}

bool PdfFile::ParseInto(PdfObject& object, int32_t number, int32_t generation, bool pushPair, bool allowObjectStream)
{
    if (!EnterResolve())
        return false;
    struct Leave {
        PdfFile* file;
        ~Leave() { file->LeaveResolve(); }
    } leave{this};
    size_t position = 0;
    int32_t streamNumber = 0;
    if (!Locate(number, generation, position, streamNumber))
        return false;
    object.number = number;
    object.generation = generation;
    if (streamNumber > 0) {
        if (!allowObjectStream)
            return false;
        PdfObjectStream* stream = LoadObjectStream(streamNumber);
        const PdfXrefEntry* entry = m_table.Find(number, generation);
        if (!stream || !entry)
            return false;
        int32_t index = entry->index;
        if (index < 0 || static_cast<size_t>(index) >= stream->objectNumbers.size() ||
            stream->objectNumbers[static_cast<size_t>(index)] != number) {
            index = -1;
            for (size_t i = 0; i < stream->objectNumbers.size(); ++i)
                if (stream->objectNumbers[i] == number) {
                    index = static_cast<int32_t>(i);
                    break;
                }
        }
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        if (!stream->ObjectBytes(index, bytes, length))
            return false;
        const std::string copy(reinterpret_cast<const char*>(bytes), length);
        if (pushPair && m_encrypted)
            PushObject(0, 0);
        ParseObjectText(object, reinterpret_cast<const uint8_t*>(copy.c_str()), copy.size());
        if (pushPair && m_encrypted)
            PopObject();
    } else {
        const bool plain = number == m_encryptNumber;
        if (pushPair && m_encrypted)
            PushObject(plain ? 0 : number, plain ? 0 : generation);
        ParseObjectText(object, m_data + position, m_size - position);
        if (pushPair && m_encrypted)
            PopObject();
    }
    object.number = number;
    object.generation = generation;
    return object.valid;
}

PdfPtr<PdfDictionary> PdfFile::ResolveDictionary(int32_t number, int32_t generation)
{
    PdfPtr<PdfDictionary> object(new PdfDictionary(this));
    return ParseInto(*object, number, generation, true, true) ? object : nullptr;
}

PdfPtr<PdfArray> PdfFile::ResolveArray(int32_t number, int32_t generation)
{
    PdfPtr<PdfArray> object(new PdfArray(this));
    return ParseInto(*object, number, generation, true, true) ? object : nullptr;
}

PdfPtr<PdfStream> PdfFile::ResolveStream(int32_t number, int32_t generation)
{
    PdfPtr<PdfStream> object(new PdfStream(this));
    if (ParseInto(*object, number, generation, true, false))
        return object;
    if (!object->errorText.IsEmpty())
        m_lastError.Assign(object->errorText);
    return nullptr;
}

PdfPtr<PdfString> PdfFile::ResolveText(int32_t number, int32_t generation)
{
    PdfPtr<PdfString> object(new PdfString());
    return ParseInto(*object, number, generation, false, true) ? object : nullptr;
}

PdfPtr<PdfInteger> PdfFile::ResolveInteger(int32_t number, int32_t generation)
{
    PdfPtr<PdfInteger> object(new PdfInteger());
    object->valid = false;
    return ParseInto(*object, number, generation, false, true) ? object : nullptr;
}

PdfPtr<PdfReal> PdfFile::ResolveReal(int32_t number, int32_t generation)
{
    PdfPtr<PdfReal> object(new PdfReal());
    object->valid = false;
    return ParseInto(*object, number, generation, false, true) ? object : nullptr;
}

namespace {

// Reads whatever object the bytes hold, after its header.
class PdfAnyObject : public PdfObject {
public:
    explicit PdfAnyObject(PdfFile* owner) : file(owner) {}
    int Kind() const override { return kPdfNull; }
    bool ParseText(const uint8_t* text, size_t length) override
    {
        PdfLexer lexer(text, length);
        PdfToken token = lexer.NextToken();
        if (!token)
            return false;
        if (token.IsKeyword("<<")) {
            PdfPtr<PdfDictionary> dictionary = ParseDictionary(lexer, file);
            if (dictionary && lexer.NextToken().IsKeyword("stream")) {
                PdfPtr<PdfStream> stream(new PdfStream(file));
                stream->number = number;
                stream->generation = generation;
                stream->ParseText(text, length);
                result = stream;
            } else {
                result = dictionary;
            }
        } else if (token.IsKeyword("[")) {
            result = ParseArray(lexer, file, true);
        } else if (token.kind == kPdfInteger) {
            PdfToken second = lexer.PeekToken();
            PdfToken third = lexer.PeekToken();
            if (second.kind == kPdfInteger && third.IsKeyword("R"))
                result = new PdfReference(file, static_cast<PdfInteger*>(token.object.Get())->Value(),
                                          static_cast<PdfInteger*>(second.object.Get())->Value());
            else
                result = token.object;
        } else if (token.kind != kPdfKeyword) {
            result = token.object;
        }
        valid = result && result->valid;
        return valid;
    }

    PdfFile* file;
    PdfObjectPtr result;
};

} // namespace

PdfObjectPtr PdfFile::ResolveAny(int32_t number, int32_t generation)
{
    PdfPtr<PdfAnyObject> any(new PdfAnyObject(this));
    if (!ParseInto(*any, number, generation, true, true))
        return nullptr;
    if (any->result) {
        any->result->number = number;
        any->result->generation = generation;
    }
    return any->result;
}

PdfPtr<PdfDictionary> PdfFile::GetRoot()
{
    for (auto it = m_trailers.rbegin(); it != m_trailers.rend(); ++it) {
        const PdfDictionaryEntry* entry = (*it)->GetEntry("Root");
        if (!entry)
            continue;
        PdfReference* reference = AsReference(entry->value.Get());
        if (!reference || reference->number <= 0 || reference->generation < 0)
            return nullptr;
        return ResolveDictionary(reference->number, reference->generation);
    }
    return nullptr;
}

PdfPtr<PdfDictionary> PdfFile::GetInfo()
{
    PdfDictionary* trailer = GetTrailer();
    return trailer ? trailer->GetDictionary("Info") : nullptr;
}

void PdfFile::ReadInfo()
{
    PdfPtr<PdfDictionary> info = GetInfo();
    if (!info)
        return;
    info->GetText("Creator", creator);
    info->GetText("Producer", producer);
    info->GetText("Title", title);
    info->GetText("Author", author);
    info->GetText("CreationDate", creationDate);
    info->GetText("ModDate", modDate);
}
