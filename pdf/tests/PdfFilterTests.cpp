// The decode filters and the filter chain over small inputs built in the test.
#include "codecs/libraries/ZlibLibrary.h"
#include "foundation/threads/LNullTaskContext.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfLexer.h"
#include "pdf/PdfStream.h"
#include "pdf/filters/PdfFilterChain.h"
#include "pdf/filters/PdfPredictors.h"
#include "pdf/filters/PdfStreamFilter.h"
#include "pdf/tests/PdfTestFile.h"
#include "pdf/tests/PdfTestComponents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A direct object from its text (null for an empty text).
PdfObjectPtr ParsedFilterObject(const std::string& text)
{
    if (text.empty())
        return nullptr;
    PdfLexer lexer(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    PdfToken token = lexer.NextToken();
    if (token.IsKeyword("<<"))
        return ParseDictionary(lexer, nullptr);
    if (token.IsKeyword("["))
        return ParseArray(lexer, nullptr, true);
    return token.object;
}

struct ChainRun {
    int result = -1;
    std::string output;
    std::wstring error;
    std::wstring detail;
    size_t consumed = 0;
};

ChainRun RunChain(const std::string& filter, const std::string& parameters, const std::string& input)
{
    PdfDecodeJob job;
    job.input = reinterpret_cast<const uint8_t*>(input.data());
    job.inputLength = input.size();
    job.filter = ParsedFilterObject(filter);
    job.parameters = ParsedFilterObject(parameters);
    LNullTaskContext task;
    ChainRun run;
    run.result = RunFilterChain(job, task);
    run.output = job.output;
    run.error = job.errorText.Text();
    run.detail = job.detailText.Text();
    run.consumed = job.consumed;
    return run;
}

// zlib data of the bytes, made with the component's own deflate.
std::string Deflated(const std::string& bytes)
{
    ZlibLibrary* zlib = PdfZlib();
    if (!zlib)
        return std::string();
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    zlib->deflateInit_(&stream, 6, ZLIB_VERSION, int(sizeof(stream)));
    std::string out(bytes.size() + 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = uInt(out.size());
    zlib->deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    zlib->deflateEnd(&stream);
    return out;
}

class PdfFilterTest : public testing::Test {
protected:
    static void SetUpTestSuite() { InstallPdfTestComponents(); }
};

} // namespace

TEST_F(PdfFilterTest, TextFiltersDecodeAndRefuseMalformedData)
{
    const char* const kFail = "\x01FAIL";
    const struct {
        const char* filter;
        std::string input;
        std::string expected;
    } cases[] = {
            {"/ASCIIHexDecode", "4 1 A>", "\x41\xA0"},
            {"/AHx", "61 62\n63>trailing", "abc"},
            {"/AHx", "6G>", kFail},
            {"/ASCII85Decode", "<~A79Rg~>", "data"},
            {"/A85", "A79Q~>", "dat"},
            {"/A85", "z~>", std::string(4, '\0')},
            {"/A85", "A7z9Rg~>", kFail}, // z inside a group
            {"/A85", "A~>", kFail},      // a final group of one character
            {"/A85", "<~>", kFail},
            {"/A85", "A79{g~>", kFail},
            {"/RunLengthDecode",
             "\x02"
             "abc\xFF"
             "z\x80",
             "abczz"},
            {"/RL",
             "\x02"
             "abc\xFF"
             "z",
             kFail}, // no end marker
            {"/RL",
             "\x05"
             "ab\x80",
             kFail},                // a copy past the input
            {"/RL", "\xFF", kFail}, // a repeat without its byte
            {"/Crypt", "plain", "plain"},
    };
    for (const auto& c : cases) {
        ChainRun run = RunChain(c.filter, "", c.input);
        if (c.expected == kFail) {
            EXPECT_EQ(2, run.result) << c.filter << " " << c.input;
            EXPECT_EQ(L"Unable to decompress the data stream", run.error);
        } else {
            EXPECT_EQ(0, run.result) << c.filter << " " << c.input;
            EXPECT_EQ(c.expected, run.output) << c.filter << " " << c.input;
        }
    }
    // The hex decoder's consumed count ends at ">", so inline image data can be told from what follows.
    EXPECT_EQ(4u, RunChain("/AHx", "", "616>EI rest").consumed);
    EXPECT_EQ(2, RunChain("/Crypt", "<< /Name /StdCF >>", "x").result);
}

TEST_F(PdfFilterTest, ChainResolvesNamesParametersAndUnknownFilters)
{
    EXPECT_EQ("abc", RunChain("", "", "abc").output);
    EXPECT_EQ("abc", RunChain("[]", "", "abc").output);
    ChainRun unknown = RunChain("/NoSuchDecode", "", "abc");
    EXPECT_EQ(2, unknown.result);
    EXPECT_EQ(L"An unsupported filter was used", unknown.error);
    // Two text filters in order, each with its own item of the parameter array.
    EXPECT_EQ("data", RunChain("[/AHx /A85]", "[null null]", "3C7E41373952677E3E>").output);
    ChainRun mismatch = RunChain("[/AHx /A85]", "[null]", "3C7E41373952677E3E>");
    EXPECT_EQ(2, mismatch.result);
    EXPECT_EQ(L"Unable to decompress the data stream", mismatch.error);
    // A failing decoder's own text becomes the detail.
    ASSERT_NE(nullptr, PdfZlib());
    ChainRun badPredictor = RunChain("/Fl", "<< /Predictor 3 >>", Deflated("abc"));
    EXPECT_EQ(2, badPredictor.result);
    EXPECT_EQ(L"Unsupported filter predictor", badPredictor.detail);
    EXPECT_EQ(L"Unable to decompress the data stream", badPredictor.error);
}

TEST_F(PdfFilterTest, FlateUndoesPredictorsAndToleratesItsEdges)
{
    ASSERT_NE(nullptr, PdfZlib());
    // Two PNG rows of type 2 (Up) over 3 columns: each byte adds the byte above.
    const std::string rows = std::string("\x02\x01\x02\x03", 4) + std::string("\x02\x01\x01\x01", 4);
    ChainRun up = RunChain("/FlateDecode", "<< /Predictor 12 /Columns 3 >>", Deflated(rows));
    ASSERT_EQ(0, up.result);
    EXPECT_EQ(std::string("\x01\x02\x03\x02\x03\x04", 6), up.output);

    ChainRun badType = RunChain("/FlateDecode", "<< /Predictor 12 /Columns 3 >>", Deflated("\x05\x01\x02\x03"));
    EXPECT_EQ(2, badType.result);
    EXPECT_EQ(L"An error occurred with the Flate Decoder: Unsupported PNG Predictive Filter used", badType.detail);

    // TIFF predictor on Flate data: 8-bit RGB, each sample adds the one three bytes before it.
    ChainRun tiff = RunChain("/Fl", "<< /Predictor 2 /Colors 3 /Columns 2 >>",
                             Deflated(std::string("\x0A\x14\x1E\x01\x01\x01", 6)));
    EXPECT_EQ(std::string("\x0A\x14\x1E\x0B\x15\x1F", 6), tiff.output);

    const std::string text(5000, 'q');
    std::string data = Deflated(text);
    std::string wrongSum = data;
    wrongSum[wrongSum.size() - 1] ^= 0x55;
    EXPECT_EQ(text, RunChain("/Fl", "", wrongSum).output);
    // Cut in the middle: what was decoded up to the cut.
    const std::string varied = [] {
        std::string s;
        for (int i = 0; i < 20000; ++i)
            s += std::to_string(i * 7919 % 1000);
        return s;
    }();
    std::string cut = Deflated(varied);
    cut.resize(cut.size() / 2);
    ChainRun partial = RunChain("/Fl", "", cut);
    ASSERT_EQ(0, partial.result);
    EXPECT_GT(partial.output.size(), 0u);
    EXPECT_EQ(0, varied.compare(0, partial.output.size(), partial.output));
    EXPECT_EQ(2, RunChain("/Fl", "", "not zlib at all").result);
}

TEST_F(PdfFilterTest, FlateOutputGrowsFromASmallInputAndPredictorRowsAreBounded)
{
    ASSERT_NE(nullptr, PdfZlib());
    // Nested deflate of zeros: a few hundred bytes that inflate to 64 MB.
    std::string bomb = Deflated(std::string(64u << 20, '\0'));
    std::string outer = Deflated(bomb);
    ChainRun run = RunChain("[/Fl /Fl]", "", outer);
    EXPECT_EQ(0, run.result);
    EXPECT_EQ(size_t(64u << 20), run.output.size());
    PdfPredictorParams wide;
    wide.predictor = 12;
    wide.columns = 0x7FFFFFFF;
    wide.colors = 32;
    wide.bitsPerComponent = 16;
    EXPECT_EQ(0u, PredictorRowBytes(wide));
    std::string out;
    LString error;
    EXPECT_EQ(2, ApplyPngPredictor(reinterpret_cast<const uint8_t*>("\x00\x01"), 2, wide, nullptr, out, error));
}

TEST_F(PdfFilterTest, TiffPredictorHandlesEveryDepth)
{
    const struct {
        int bits;
        int colors;
        int columns;
        std::string input;
        std::string expected;
    } cases[] = {
            {8, 3, 2, std::string("\x0A\x14\x1E\x01\x01\x01", 6), std::string("\x0A\x14\x1E\x0B\x15\x1F", 6)},
            {16, 1, 2, std::string("\x00\xFF\x00\x01", 4), std::string("\x00\xFF\x01\x00", 4)}, // carry
            {4, 1, 4, std::string("\x31\x11", 2), std::string("\x34\x56", 2)},
            {1, 1, 8, std::string("\x80", 1), std::string("\xFF", 1)},
            {8, 3, 4, std::string("\x01\x02", 2), std::string()}, // shorter than a row
    };
    for (const auto& c : cases) {
        PdfPredictorParams params;
        params.predictor = 2;
        params.bitsPerComponent = c.bits;
        params.colors = c.colors;
        params.columns = c.columns;
        std::string out;
        LString error;
        EXPECT_EQ(0, ApplyTiffPredictor(reinterpret_cast<const uint8_t*>(c.input.data()), c.input.size(), params,
                                        nullptr, out, error))
                << c.bits;
        EXPECT_EQ(c.expected, out) << c.bits;
    }
}

TEST_F(PdfFilterTest, StreamsDecodeThroughTheChainWhenRead)
{
    ASSERT_NE(nullptr, PdfZlib());
    PdfTestFile pdf;
    pdf.Object(1, "<< /Type /Catalog >>");
    // ASCII85 over Flate with a PNG predictor for the Flate step only (5 columns, one row of type 1).
    const std::string flate = Deflated(std::string("\x01\x01\x01\x01\x01\x01", 6));
    std::string a85;
    {
        // Encodes with the filter's alphabet, groups of four bytes, the last one short.
        for (size_t i = 0; i < flate.size(); i += 4) {
            uint32_t group = 0;
            const size_t n = flate.size() - i < 4 ? flate.size() - i : 4;
            for (size_t k = 0; k < 4; ++k)
                group = group << 8 | (k < n ? uint8_t(flate[i + k]) : 0);
            char digits[5];
            for (int k = 4; k >= 0; --k) {
                digits[k] = char('!' + group % 85);
                group /= 85;
            }
            a85.append(digits, n + 1);
        }
        a85 += "~>";
    }
    pdf.Object(2, "<< /Filter [/ASCII85Decode /FlateDecode] /DecodeParms [null << /Predictor 12 /Columns 5 >>] "
                  "/Length " +
                          std::to_string(a85.size()) + " >>\nstream\n" + a85 + "\nendstream");
    pdf.Object(3, "<< /Filter [/AHx /AHx] /DecodeParms 4 0 R /Length 3 >>\nstream\n61>\nendstream");
    pdf.Object(4, "[null]");
    pdf.Object(5, "<< /Subtype /Image /Filter /DCTDecode /Length 4 >>\nstream\n\xFF\xD8\xFF\xE0\nendstream");
    pdf.Object(6, "<< >>\nstream\nq Q\r\nendstream");
    pdf.Finish();
    // The last stream claims 10 bytes where 8 remain before the end of the file.
    pdf.text += "7 0 obj\n<< /Length 10 >>\nstream\n12345678";
    PdfFile file;
    file.OpenBytes(reinterpret_cast<const uint8_t*>(pdf.text.data()), pdf.text.size());
    int major = 0;
    int minor = 0;
    file.ReadHeader(major, minor);
    LNullTaskContext task;
    ASSERT_EQ(0, file.ReadCrossReference(task));

    PdfPtr<PdfStream> chained = file.ResolveStream(2, 0);
    ASSERT_TRUE(chained);
    EXPECT_EQ(std::string("\x01\x02\x03\x04\x05", 5), chained->decoded);
    EXPECT_FALSE(file.ResolveStream(3, 0));
    EXPECT_STREQ(L"Unable to decompress the data stream", file.LastError().Text());
    PdfPtr<PdfStream> image = file.ResolveStream(5, 0);
    ASSERT_TRUE(image);
    EXPECT_EQ("\xFF\xD8\xFF\xE0", image->raw);
    EXPECT_TRUE(image->decoded.empty());
    PdfPtr<PdfStream> unsized = file.ResolveStream(6, 0);
    ASSERT_TRUE(unsized);
    EXPECT_EQ("q Q", unsized->decoded);

    PdfStream shortStream(&file);
    const std::string tail = "<< /Length 10 >>\nstream\n12345678";
    EXPECT_FALSE(shortStream.ParseText(reinterpret_cast<const uint8_t*>(tail.data()), tail.size()));
    EXPECT_FALSE(shortStream.valid);
}

TEST_F(PdfFilterTest, FaxAndJbig2WithoutTheirComponentsFailQuietly)
{
    RemoveComponent(L"ccittfax3");
    RemoveComponent(L"jbig2decoder");
    for (const char* filter : {"/CCITTFaxDecode", "/CCF", "/JBIG2Decode"}) {
        ChainRun run = RunChain(filter, "<< /K -1 /Columns 8 >>", "\x26\xA0");
        EXPECT_EQ(2, run.result) << filter;
        EXPECT_TRUE(run.output.empty());
    }
    LNullTaskContext task;
    EXPECT_EQ(2, EnsureCcittComponent(task));
}

// Two rows of 8 pixels, white then black, coded by hand (a white run of 8 is 10011; a white run of 0
// then a black run of 8 is 00110101 000101).
TEST_F(PdfFilterTest, FaxDataDecodeThroughTheComponent)
{
    ASSERT_TRUE(RegisterBuiltComponent(L"ccittfax3"));
    // Group 4: V0, then horizontal mode (001), then the end-of-block code.
    const std::string group4("\x93\x51\x40\x04\x00\x40", 6);
    const struct {
        const char* parameters;
        std::string input;
        std::string expected;
    } cases[] = {
            {"<< /K -1 /Columns 8 >>", group4, std::string("\xFF\x00", 2)},
            {"<< /K -1 /Columns 8 /BlackIs1 true >>", group4, std::string("\x00\xFF", 2)},
            {"<< /K -1 /Columns 8 /Rows 1 >>", group4, "\xFF"},
            // One-dimensional rows run on without end-of-line codes, or start on a byte when aligned.
            {"<< /K 0 /Columns 8 >>", "\x99\xA8\xA0", std::string("\xFF\x00", 2)},
            {"<< /K 0 /Columns 8 /EncodedByteAlign true >>", "\x98\x35\x14", std::string("\xFF\x00", 2)},
            // End-of-line codes before each row and six of them (RTC) at the end.
            {"<< /K 0 /Columns 8 /EndOfLine true >>",
             std::string("\x00\x19\x80\x09\xA8\xA0\x02\x00\x20\x02\x00\x20\x02\x00\x20", 15),
             std::string("\xFF\x00", 2)},
    };
    for (const auto& c : cases) {
        ChainRun run = RunChain("/CCITTFaxDecode", c.parameters, c.input);
        EXPECT_EQ(0, run.result) << c.parameters;
        EXPECT_EQ(c.expected, run.output) << c.parameters;
    }
    // Inline image data: the used count ends after the end-of-block code.
    EXPECT_EQ(6u, RunChain("/CCF", "<< /K -1 /Columns 8 >>", group4 + " EI Q").consumed);
    // An uncompressed-mode code (0000001) is not supported: the decode fails with the component's text.
    ChainRun bad = RunChain("/CCF", "<< /K -1 /Columns 8 >>", "\x02\x00\xFF");
    EXPECT_EQ(2, bad.result);
    EXPECT_TRUE(bad.output.empty());
    EXPECT_NE(std::wstring::npos, bad.detail.find(L"Uncompressed")) << bad.detail;
    LNullTaskContext task;
    EXPECT_EQ(0, EnsureCcittComponent(task));
}

// The tool's output: a P4 bitmap inverted into the data; another kind of file or a non-zero exit code fails.
TEST_F(PdfFilterTest, Jbig2ToolOutputAndExitCode)
{
    ASSERT_TRUE(RegisterBuiltComponent(L"jbig2decoder", QUORVEL_FAKE_JBIG2_DECODER));
    ChainRun run = RunChain("/JBIG2Decode", "", "p-page");
    EXPECT_EQ(0, run.result);
    EXPECT_EQ(std::string("\xF0\x0F", 2), run.output);
    EXPECT_EQ(6u, run.consumed);
    for (const char* input : {"t-page", "x-page"}) {
        run = RunChain("/JBIG2Decode", "", input);
        EXPECT_EQ(2, run.result) << input;
        EXPECT_TRUE(run.output.empty()) << input;
    }
    RemoveComponent(L"jbig2decoder");
}

TEST_F(PdfFilterTest, InlineImageDataEndsWhereItsDecoderStopped)
{
    const struct {
        const char* content;
        const char* filter;
        size_t expected;
        const char* decoded;
        const char* after; // the next token after "EI"
    } cases[] = {
            {"ID 616263> EI Q", "/AHx", 0, "abc", "Q"},  {"ID\n616263>EI Q", "/AHx", 0, "abc", "Q"},
            {"ID <~@:E_~> EI S", "/A85", 0, "abc", "S"}, {"ID \x02xyz\x80 EI f", "/RL", 0, "xyz", "f"},
            {"ID xyzw EI n", "", 4, "xyzw", "n"},
    };
    for (const auto& c : cases) {
        const std::string content = c.content;
        PdfLexer lexer(reinterpret_cast<const uint8_t*>(content.data()), content.size());
        ASSERT_TRUE(lexer.NextToken().IsKeyword("ID"));
        PdfPtr<PdfDictionary> dictionary(new PdfDictionary());
        if (c.filter[0])
            dictionary->Set("Filter", kPdfName, ParsedFilterObject(c.filter));
        PdfPtr<PdfStream> stream = ReadInlineImageData(lexer, nullptr, dictionary.Get(), c.expected);
        ASSERT_TRUE(stream) << c.content;
        EXPECT_TRUE(stream->valid) << c.content;
        EXPECT_EQ(c.decoded, stream->decoded) << c.content;
        PdfToken next = lexer.NextToken();
        EXPECT_TRUE(next.IsKeyword(c.after)) << c.content;
    }
}
