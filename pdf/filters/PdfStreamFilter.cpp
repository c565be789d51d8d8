#include "pdf/filters/PdfStreamFilter.h"

#include "codecs/libraries/ZlibLibrary.h"
#include "foundation/streams/Lzw.h"
#include "foundation/text/LByteString.h"
#include "foundation/threads/LTaskContext.h"
#include "pdf/PdfLexer.h"
#include "pdf/PdfObjects.h"
#include "pdf/PdfStream.h"
#include "pdf/filters/PdfPredictors.h"

#include <cstring>
#include <new>

namespace {

inline int HexValue(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Runs the predictor the parameters name over data into out: 0, 1 or 2, with the predictor's text.
int RunPredictor(const PdfPredictorParams& params, LTaskContext& task, const std::string& data, std::string& out,
                 LString& detail, bool& unsupported)
{
    unsupported = false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    if (params.predictor == 2)
        return ApplyTiffPredictor(bytes, data.size(), params, &task, out, detail);
    if (params.predictor >= 10 && params.predictor <= 15)
        return ApplyPngPredictor(bytes, data.size(), params, &task, out, detail);
    unsupported = true;
    return 2;
}

// Inflates a zlib stream into out, growing the output geometrically up to the decoded-size limit.
// Data that end early keep what was decoded; a wrong stored checksum alone is forgiven.
int InflatePdfData(ZlibLibrary& zlib, LTaskContext& task, const uint8_t* input, size_t length, std::string& out,
                   size_t& consumed)
{
    out.clear();
    consumed = 0;
    if (length > 0xFFFFFFFFu)
        return 2;
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = static_cast<uInt>(length);
    if (zlib.inflateInit_(&stream, ZLIB_VERSION, int(sizeof(z_stream))) != Z_OK)
        return 2;
    uint64_t capacity = length < 16384 ? 65536 : uint64_t(length) * 4;
    if (capacity > kPdfMaxDecodedBytes)
        capacity = kPdfMaxDecodedBytes;
    size_t written = 0;
    int result = 2;
    try {
        out.resize(static_cast<size_t>(capacity));
        for (;;) {
            if (task.IsStopRequested()) {
                result = 1;
                break;
            }
            stream.next_out = reinterpret_cast<Bytef*>(&out[0]) + written;
            stream.avail_out = static_cast<uInt>(out.size() - written);
            const int code = zlib.inflate(&stream, Z_FINISH);
            written = out.size() - stream.avail_out;
            if (code == Z_STREAM_END) {
                result = 0;
                break;
            }
            if (code == Z_DATA_ERROR) {
                // Only a wrong checksum over a stream that used all of its input is forgiven.
                if (stream.avail_in == 0 && length > 3 && stream.msg &&
                    std::strcmp(stream.msg, "incorrect data check") == 0) {
                    const uint8_t* tail = input + length - 4;
                    const uint32_t stored =
                            (uint32_t(tail[0]) << 24) | (uint32_t(tail[1]) << 16) | (uint32_t(tail[2]) << 8) | tail[3];
                    if (stored != uint32_t(stream.adler))
                        result = 0;
                }
                break;
            }
            if (code != Z_OK && code != Z_BUF_ERROR)
                break;
            if (stream.avail_out != 0) {
                // The input ended before the stream did: keep what was decoded.
                result = 0;
                break;
            }
            if (out.size() >= kPdfMaxDecodedBytes)
                break;
            uint64_t grown = uint64_t(out.size()) * 2;
            if (grown > kPdfMaxDecodedBytes)
                grown = kPdfMaxDecodedBytes;
            out.resize(static_cast<size_t>(grown));
        }
    } catch (const std::bad_alloc&) {
        result = 2;
    }
    consumed = length - stream.avail_in;
    zlib.inflateEnd(&stream);
    if (result == 0)
        out.resize(written);
    else
        out.clear();
    return result;
}

} // namespace

void PdfStreamFilter::Decode(int& result, LTaskContext&, const uint8_t*, size_t, std::string& output, PdfDictionary*,
                             PdfFile*)
{
    output.clear();
    result = 2;
}

void PdfAsciiHexFilter::Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length,
                               std::string& output, PdfDictionary*, PdfFile*)
{
    output.clear();
    output.reserve(length / 2 + 1);
    int high = -1;
    size_t i = 0;
    result = 0;
    for (; i < length; ++i) {
        const uint8_t c = input[i];
        if (IsPdfWhiteSpace(c))
            continue;
        if (c == '>') {
            ++i;
            break;
        }
        const int value = HexValue(c);
        if (value < 0) {
            result = 2;
            break;
        }
        if (high < 0) {
            high = value;
            continue;
        }
        output.push_back(static_cast<char>(high << 4 | value));
        high = -1;
        if ((output.size() & 4095) == 0 && task.IsStopRequested()) {
            result = 1;
            break;
        }
    }
    if (result != 0) {
        output.clear();
        return;
    }
    if (high >= 0)
        output.push_back(static_cast<char>(high << 4));
    consumed = i;
}

void PdfAscii85Filter::Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                              PdfDictionary*, PdfFile*)
{
    output.clear();
    output.reserve(length / 5 * 4 + 4);
    result = 2;
    size_t i = 0;
    while (i < length && IsPdfWhiteSpace(input[i]))
        ++i;
    if (length - i >= 2 && input[i] == '<' && input[i + 1] == '~') {
        if (length - i >= 3 && input[i + 2] == '>')
            return;
        i += 2;
    }
    uint64_t group = 0;
    int count = 0;
    bool ended = false;
    for (; i < length; ++i) {
        if (task.IsStopRequested()) {
            result = 1;
            output.clear();
            return;
        }
        const uint8_t c = input[i];
        if (IsPdfWhiteSpace(c))
            continue;
        if (c == '~') {
            ++i;
            if (i < length && input[i] == '>')
                ++i;
            ended = true;
            break;
        }
        if (c == 'z') {
            if (count != 0) {
                output.clear();
                return;
            }
            output.append(4, '\0');
            continue;
        }
        if (c < '!' || c > 'u') {
            output.clear();
            return;
        }
        group = group * 85 + (c - 33);
        if (++count == 5) {
            if (group > 0xFFFFFFFFu) {
                output.clear();
                return;
            }
            const char bytes[4] = {char(group >> 24), char(group >> 16), char(group >> 8), char(group)};
            output.append(bytes, 4);
            group = 0;
            count = 0;
        }
    }
    (void)ended;
    if (count == 1) {
        output.clear();
        return;
    }
    if (count > 1) {
        // Completed with the highest digits: 85^(5 - count) - 1 added to the padded value.
        for (int k = count; k < 5; ++k)
            group = group * 85 + 84;
        if (group > 0xFFFFFFFFu) {
            output.clear();
            return;
        }
        const char bytes[4] = {char(group >> 24), char(group >> 16), char(group >> 8), char(group)};
        output.append(bytes, size_t(count - 1));
    }
    consumed = i;
    result = 0;
}

void PdfRunLengthFilter::Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length,
                                std::string& output, PdfDictionary*, PdfFile*)
{
    output.clear();
    result = 2;
    size_t i = 0;
    while (i < length) {
        if (task.IsStopRequested()) {
            output.clear();
            result = 1;
            return;
        }
        const uint8_t code = input[i++];
        if (code == 128) {
            consumed = i;
            result = 0;
            return;
        }
        if (code < 128) {
            const size_t run = size_t(code) + 1;
            if (run > length - i)
                break;
            output.append(reinterpret_cast<const char*>(input + i), run);
            i += run;
        } else {
            if (i >= length)
                break;
            output.append(size_t(257 - code), static_cast<char>(input[i++]));
        }
        if (output.size() > kPdfMaxDecodedBytes)
            break;
    }
    output.clear();
}

void PdfLzwFilter::Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                          PdfDictionary* parameters, PdfFile*)
{
    output.clear();
    const PdfPredictorParams params = ReadPredictorParams(parameters);
    LzwParams lzw;
    lzw.earlyChange = params.earlyChange;
    LByteString decoded;
    size_t used = 0;
    result = DecodeLzw(lzw, &task, input, length, decoded, &used);
    if (result == 0 && decoded.length > kPdfMaxDecodedBytes)
        result = 2;
    if (result != 0) {
        if (result == 2)
            errorText.Assign(L"An error occurred with the LZW decoder");
        return;
    }
    consumed = used;
    std::string data(decoded.characters ? decoded.characters : "", decoded.length);
    if (params.predictor <= 1) {
        output.swap(data);
        return;
    }
    bool unsupported = false;
    result = RunPredictor(params, task, data, output, errorDetail, unsupported);
    if (result == 2)
        errorText.Assign(unsupported ? L"Unsupported filter predictor" : L"An error occurred with the LZW decoder");
}

void PdfFlateFilter::Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                            PdfDictionary* parameters, PdfFile*)
{
    output.clear();
    result = 2;
    ZlibLibrary* zlib = PdfZlib();
    if (!zlib) {
        errorText.Assign(L"zlib component is not available");
        return;
    }
    const PdfPredictorParams params = ReadPredictorParams(parameters);
    if (params.predictor != 1 && params.predictor != 2 && (params.predictor < 10 || params.predictor > 15)) {
        errorText.Assign(L"Unsupported filter predictor");
        return;
    }
    if (params.predictor == 1) {
        result = InflatePdfData(*zlib, task, input, length, output, consumed);
        if (result == 2)
            errorText.Assign(L"An error occurred with the Flate Decoder");
        return;
    }
    std::string inflated;
    result = InflatePdfData(*zlib, task, input, length, inflated, consumed);
    if (result != 0) {
        if (result == 2)
            errorText.Assign(L"An error occurred with the Flate Decoder");
        return;
    }
    task.SetProgress(0.5);
    bool unsupported = false;
    result = RunPredictor(params, task, inflated, output, errorDetail, unsupported);
    if (result == 2)
        errorText.Assign(L"An error occurred with the Flate Decoder");
}

void PdfCryptFilter::Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                            PdfDictionary* parameters, PdfFile*)
{
    output.clear();
    if (task.IsStopRequested()) {
        result = 1;
        return;
    }
    PdfString* name = parameters ? AsName(parameters->Get("Name").Get()) : nullptr;
    if (name && !name->Bytes().empty() && name->Bytes() != "Identity") {
        result = 2;
        return;
    }
    output.assign(reinterpret_cast<const char*>(input), length);
    consumed = length;
    result = 0;
}
