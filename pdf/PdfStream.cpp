#include "pdf/PdfStream.h"

#include "codecs/libraries/ZlibLibrary.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/threads/LNullTaskContext.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfLexer.h"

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

bool Inflate(const std::string& input, std::string& output)
{
    ZlibLibrary* zlib = PdfZlib();
    if (!zlib || input.empty())
        return false;
    LBuffer out;
    int result = 2;
    LNullTaskContext task;
    auto used = static_cast<uint32_t>(input.size());
    InflateToBuffer(out, *zlib, result, task, reinterpret_cast<const uint8_t*>(input.data()), used, true);
    if (result != 0)
        return false;
    output.assign(reinterpret_cast<const char*>(out.data), out.size);
    return true;
}

int Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

} // namespace

bool UndoPngPredictor(std::string& data, int colors, int bitsPerComponent, int columns)
{
    if (colors < 1 || colors > 32 || bitsPerComponent < 1 || bitsPerComponent > 16 || columns < 1 ||
        columns > (1 << 24))
        return false;
    const size_t bpp = (static_cast<size_t>(colors) * bitsPerComponent + 7) / 8;
    const size_t rowBytes = (static_cast<size_t>(columns) * colors * bitsPerComponent + 7) / 8;
    std::string out;
    out.reserve(data.size());
    std::string previous(rowBytes, '\0');
    std::string row(rowBytes, '\0');
    for (size_t pos = 0; pos < data.size(); pos += rowBytes + 1) {
        const int tag = static_cast<uint8_t>(data[pos]);
        const size_t n = data.size() - pos - 1 < rowBytes ? data.size() - pos - 1 : rowBytes;
        std::memset(&row[0], 0, rowBytes);
        std::memcpy(&row[0], data.data() + pos + 1, n);
        auto* r = reinterpret_cast<uint8_t*>(&row[0]);
        const auto* up = reinterpret_cast<const uint8_t*>(previous.data());
        for (size_t i = 0; i < rowBytes; ++i) {
            const int left = i >= bpp ? r[i - bpp] : 0;
            const int upLeft = i >= bpp ? up[i - bpp] : 0;
            switch (tag) {
            case 0:
                break;
            case 1:
                r[i] = static_cast<uint8_t>(r[i] + left);
                break;
            case 2:
                r[i] = static_cast<uint8_t>(r[i] + up[i]);
                break;
            case 3:
                r[i] = static_cast<uint8_t>(r[i] + (left + up[i]) / 2);
                break;
            case 4:
                r[i] = static_cast<uint8_t>(r[i] + Paeth(left, up[i], upLeft));
                break;
            default:
                return false;
            }
        }
        out.append(row, 0, n);
        previous.swap(row);
    }
    data.swap(out);
    return true;
}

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
        // Length is missing or wrong: the data end before "endstream" and its end of line.
        end = FindEndStream(text, start, length);
        if (end > start && text[end - 1] == '\n')
            --end;
        if (end > start && text[end - 1] == '\r')
            --end;
    }
    raw.assign(reinterpret_cast<const char*>(text + start), end - start);

    std::string data;
    // Cross-reference streams are never encrypted, nor metadata when the handler says so.
    if (file && file->Decrypting() && number > 0 && !dictionary->NameIs("Type", "XRef") &&
        !(dictionary->NameIs("Type", "Metadata") && !file->EncryptsMetadata()))
        file->DecryptStreamData(reinterpret_cast<const uint8_t*>(raw.data()), raw.size(), number, generation, data);
    else
        data = raw;

    PdfObjectPtr filters = dictionary->Get("Filter");
    PdfObjectPtr parameters = dictionary->Get("DecodeParms");
    std::vector<std::pair<std::string, PdfDictionary*>> chain;
    if (PdfString* name = AsName(filters.Get())) {
        chain.emplace_back(name->Bytes(), AsDictionary(parameters.Get()));
    } else if (PdfArray* list = AsArray(filters.Get())) {
        PdfArray* parameterList = AsArray(parameters.Get());
        for (int32_t i = 0; i < list->Count(); ++i) {
            PdfString* name = AsName(list->Peek(i));
            if (!name) {
                errorText.Assign(L"The stream filter is not a name");
                return false;
            }
            chain.emplace_back(name->Bytes(), parameterList ? AsDictionary(parameterList->Peek(i)) : nullptr);
        }
    }
    for (const auto& step : chain) {
        if (step.first != "FlateDecode" && step.first != "Fl") {
            errorText.Assign(L"The stream filter is not supported");
            errorDetail.AssignUtf8(step.first.c_str());
            return false;
        }
        std::string inflated;
        if (!Inflate(data, inflated)) {
            errorText.Assign(L"The stream data cannot be decompressed");
            return false;
        }
        data.swap(inflated);
        int32_t predictor = 1;
        if (step.second && step.second->GetIntegerValue("Predictor", predictor) && predictor >= 10) {
            int32_t colors = 1;
            int32_t bits = 8;
            int32_t columns = 1;
            step.second->GetIntegerValue("Colors", colors);
            step.second->GetIntegerValue("BitsPerComponent", bits);
            step.second->GetIntegerValue("Columns", columns);
            if (!UndoPngPredictor(data, colors, bits, columns)) {
                errorText.Assign(L"The stream predictor data are damaged");
                return false;
            }
        } else if (predictor == 2) {
            errorText.Assign(L"The stream predictor is not supported");
            return false;
        }
    }
    decoded.swap(data);
    valid = true;
    return true;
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
