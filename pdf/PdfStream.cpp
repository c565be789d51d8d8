#include "pdf/PdfStream.h"

#include "codecs/libraries/ZlibLibrary.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/threads/LNullTaskContext.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfLexer.h"
#include "pdf/filters/PdfFilterChain.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

ZlibLibrary* PdfZlib()
{
    static ZlibLibrary library;
    static const bool loaded = library.Load();
    return loaded ? &library : nullptr;
}

namespace {

// The position of "endstream" at or after start, or length.
size_t FindEndStream(const uint8_t* text, size_t start, size_t length)
{
    static const char kWord[] = "endstream";
    for (size_t i = start; i + 9 <= length; ++i) {
        const void* hit = std::memchr(text + i, 'e', length - i);
        if (!hit)
            break;
        i = static_cast<size_t>(static_cast<const uint8_t*>(hit) - text);
        if (i + 9 <= length && std::memcmp(text + i, kWord, 9) == 0)
            return i;
    }
    return length;
}

} // namespace

bool PdfStream::ParseText(const uint8_t* text, size_t length)
{
    PdfLexer lexer(text, length);
    if (!lexer.NextToken().IsKeyword("<<"))
        return false;
    dictionary = ParseDictionary(lexer, file);
    if (!dictionary)
        return false;
    PdfToken keyword = lexer.NextToken();
    if (!keyword.IsKeyword("stream")) {
        errorText.Assign(L"The stream data is missing");
        return false;
    }
    // The data start after the end of line that follows "stream".
    size_t start = keyword.offset + 6;
    if (start < length && text[start] == '\r')
        ++start;
    if (start < length && text[start] == '\n')
        ++start;
    int64_t declared = -1;
    if (!file || file->EnterResolve()) {
        dictionary->GetInteger64("Length", declared);
        if (file)
            file->LeaveResolve();
    }
    size_t end = 0;
    bool fits = declared >= 0 && static_cast<uint64_t>(declared) <= length - start;
    if (fits) {
        end = start + static_cast<size_t>(declared);
        size_t after = end;
        while (after < length && text[after] <= 32)
            ++after;
        fits = after + 9 <= length && std::memcmp(text + after, "endstream", 9) == 0;
    }
    if (!fits) {
        // Length is missing or wrong: the data end before "endstream" and its end of line. Without
        // "endstream" only a Length that lies within the bytes gives data.
        end = FindEndStream(text, start, length);
        if (end == length) {
            if (declared < 0 || static_cast<uint64_t>(declared) > length - start) {
                errorText.Assign(L"PDF file contains unsupported features");
                return false;
            }
            end = start + static_cast<size_t>(declared);
        } else {
            if (end > start && text[end - 1] == '\n')
                --end;
            if (end > start && text[end - 1] == '\r')
                --end;
        }
    }
    raw.assign(reinterpret_cast<const char*>(text + start), end - start);

    // Cross-reference streams are never encrypted, nor metadata when the handler says so.
    if (file && file->Decrypting() && number > 0 && !dictionary->NameIs("Type", "XRef") &&
        !(dictionary->NameIs("Type", "Metadata") && !file->EncryptsMetadata())) {
        std::string data;
        file->DecryptStreamData(reinterpret_cast<const uint8_t*>(raw.data()), raw.size(), number, generation, data);
        raw.swap(data);
    }
    // Image data stay encoded until drawn; every other stream is decoded now, once.
    PdfString* subtype = AsName(dictionary->Get("Subtype").Get());
    if (subtype && _stricmp(subtype->Bytes().c_str(), "Image") == 0) {
        valid = !raw.empty();
        return valid;
    }
    valid = Decode();
    return valid;
}

bool PdfStream::Decode()
{
    LNullTaskContext task;
    PdfDecodeJob job;
    job.input = reinterpret_cast<const uint8_t*>(raw.data());
    job.inputLength = raw.size();
    job.filter = dictionary ? dictionary->Get("Filter") : PdfObjectPtr();
    if (dictionary && !job.filter)
        job.filter = dictionary->Get("F");
    job.parameters = dictionary ? dictionary->Get("DecodeParms") : PdfObjectPtr();
    if (dictionary && !job.parameters)
        job.parameters = dictionary->Get("DP");
    job.file = file;
    decodeAttempted = true;
    if (RunFilterChain(job, task) != 0) {
        errorText.Assign(job.errorText);
        errorDetail.Assign(job.detailText);
        decoded.clear();
        return false;
    }
    if (job.output.empty()) {
        errorText.Assign(L"PDF file contains unsupported features");
        return false;
    }
    decoded.swap(job.output);
    // The raw copy keeps only what the decoders used (for inline images, where their data ended).
    if (job.consumed < raw.size()) {
        if (raw.size() - job.consumed > 512)
            std::string(raw, 0, job.consumed).swap(raw);
        else
            raw.resize(job.consumed);
    }
    return true;
}

PdfPtr<PdfStream> ReadInlineImageData(PdfLexer& lexer, PdfFile* file, PdfDictionary* dictionary, size_t expectedLength)
{
    const uint8_t* bytes = lexer.Bytes();
    const size_t length = lexer.Length();
    size_t position = lexer.Position();
    if (position >= length || !dictionary)
        return nullptr;
    PdfPtr<PdfStream> stream(new PdfStream(file));
    stream->dictionary = dictionary;
    PdfObjectPtr filter = dictionary->Get("Filter");
    if (!filter)
        filter = dictionary->Get("F");
    if (PdfArray* list = AsArray(filter.Get()))
        filter = list->At(0);
    PdfString* name = AsName(filter.Get());
    const bool textFilter = name && (name->Bytes() == "ASCIIHexDecode" || name->Bytes() == "AHx" ||
                                     name->Bytes() == "ASCII85Decode" || name->Bytes() == "A85");
    // The text filters read from the first byte; any other data start after one white-space byte.
    if (!textFilter && bytes[position] <= 32)
        ++position;
    const size_t remaining = length - position;
    const size_t handed = name ? remaining : std::min(expectedLength, remaining);
    stream->raw.assign(reinterpret_cast<const char*>(bytes + position), handed);
    stream->valid = stream->Decode();
    size_t next = position;
    if (stream->valid && stream->raw.size() <= remaining)
        next = std::min(position + stream->raw.size(), length - 1);
    // On to just after the next "EI".
    for (size_t i = next; i + 2 <= length; ++i) {
        if (bytes[i] == 'E' && bytes[i + 1] == 'I') {
            next = i + 2;
            break;
        }
        if (i + 2 == length)
            next = length;
    }
    lexer.SetPosition(next);
    return stream;
}

bool PdfObjectStream::ParseText(const uint8_t* text, size_t length)
{
    if (!PdfStream::ParseText(text, length)) {
        valid = false;
        return false;
    }
    valid = false;
    if (!dictionary->GetInteger("N", count) || !dictionary->GetInteger("First", first) || count < 0 || first < 0 ||
        static_cast<size_t>(first) > decoded.size())
        return false;
    PdfLexer lexer(reinterpret_cast<const uint8_t*>(decoded.data()), static_cast<size_t>(first));
    for (int32_t i = 0; i < count; ++i) {
        PdfToken n = lexer.NextToken();
        PdfToken offset = lexer.NextToken();
        if (n.kind != kPdfInteger || offset.kind != kPdfInteger)
            break;
        const int64_t value = static_cast<PdfInteger*>(offset.object.Get())->value;
        if (value < 0 || static_cast<uint64_t>(value) > decoded.size() - static_cast<size_t>(first))
            break;
        objectNumbers.push_back(static_cast<PdfInteger*>(n.object.Get())->Value());
        offsets.push_back(static_cast<size_t>(first) + static_cast<size_t>(value));
    }
    valid = true;
    return true;
}

bool PdfObjectStream::ObjectBytes(int32_t index, const uint8_t*& bytes, size_t& length) const
{
    if (index < 0 || static_cast<size_t>(index) >= offsets.size())
        return false;
    const size_t start = offsets[static_cast<size_t>(index)];
    size_t end =
            static_cast<size_t>(index) + 1 < offsets.size() ? offsets[static_cast<size_t>(index) + 1] : decoded.size();
    if (end < start)
        end = decoded.size();
    bytes = reinterpret_cast<const uint8_t*>(decoded.data()) + start;
    length = end - start;
    return true;
}
