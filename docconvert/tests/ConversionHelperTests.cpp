// The shared conversion helpers: the narrow formatter and its escapes, picture paths, and the progress
// of picture transcoding.
#include "docconvert/ConversionHelpers.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/text/LByteString.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImageFormat.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

const bool kHelperCodecs = RegisterImageCodecsSession();

std::string Text(const LByteString& s)
{
    return s.characters ? std::string(s.characters, s.length) : std::string();
}

std::string Formatted(const std::function<void(LByteString&)>& write)
{
    LByteString out;
    write(out);
    return Text(out);
}

} // namespace

TEST(ConversionHelpers, FormatToByteStringConversions)
{
    const char* nullText = nullptr;
    const long long big = 5000000000LL;
    const struct {
        const char* expected;
        std::string actual;
    } cases[] = {
            {"a 100% b", Formatted([](LByteString& s) { FormatToByteString(s, "a 100%% b"); })},
            {"[]", Formatted([&](LByteString& s) { FormatToByteString(s, "[%s]", nullText); })},
            {"[x]", Formatted([](LByteString& s) { FormatToByteString(s, "[%s]", "x"); })},
            {"&lt;a &amp; b&gt;", Formatted([](LByteString& s) { FormatToByteString(s, "%H", "<a & b>"); })},
            {"[]", Formatted([&](LByteString& s) { FormatToByteString(s, "[%H%J%U]", nullText, nullText, nullText); })},
            {"q\\\"\\\\\\n", Formatted([](LByteString& s) { FormatToByteString(s, "%J", "q\"\\\n"); })},
            {"a%20b%2F~", Formatted([](LByteString& s) { FormatToByteString(s, "%U", "a b/~"); })},
            {"5000000000 5000000000 7",
             Formatted([&](LByteString& s) { FormatToByteString(s, "%I64d %lld %d", big, big, 7); })},
            {"0042 ff -3", Formatted([](LByteString& s) { FormatToByteString(s, "%04d %x %d", 42, 255, -3); })},
            {"1.50 2.5", Formatted([](LByteString& s) { FormatToByteString(s, "%.2f %g", 1.5, 2.5); })},
            // Appends to what the string holds.
            {"ab1", Formatted([](LByteString& s) {
                 FormatToByteString(s, "a");
                 FormatToByteString(s, "b%d", 1);
             })},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.actual);

    LByteString out;
    EXPECT_EQ(3u, FormatToByteString(out, "%d", 123));
    EXPECT_EQ(5u, FormatToByteString(out, "%s", "45"));
}

TEST(ConversionHelpers, FormatNarrow259AppendsWithinTheBuffer)
{
    char buffer[260] = "page ";
    EXPECT_EQ(11u, FormatNarrow259(buffer, "%d of %s", 3, "9"));
    EXPECT_STREQ("page 3 of 9", buffer);

    // Full buffers stop at 259 bytes and stay terminated.
    std::memset(buffer, 0, sizeof(buffer));
    std::memset(buffer, 'a', 250);
    const std::string tail(40, 'b');
    EXPECT_EQ(259u, FormatNarrow259(buffer, "%s", tail.c_str()));
    EXPECT_EQ(259u, std::strlen(buffer));
    EXPECT_EQ('b', buffer[258]);
    EXPECT_EQ(259u, FormatNarrow259(buffer, "more"));
    EXPECT_EQ(259u, std::strlen(buffer));
}

TEST(ConversionHelpers, HtmlEscapes)
{
    const struct {
        const char* text;
        const char* html;
    } cases[] = {
            {"\"a\" & 'b' <c>", "&quot;a&quot; &amp; &#39;b&#39; &lt;c&gt;"},
            {"a\r\nb", "a<br>b"},
            {"a\n\rb", "a<br>b"},
            {"a\nb", "a<br>b"},
            {"a\r\n\r\nb", "a<p>b"},
            {"a\n\nb", "a<p>b"},
            {"a\r\r\rb", "a<br><p>b"},
            {"a\n\n\n\nb", "a<br><br><p>b"},
            {"a\n", "a<br>"},
            {"a\n\n", "a<p>"},
            {"\xC3\xA9", "\xC3\xA9"},
            {"", ""},
    };
    for (const auto& c : cases) {
        LByteString out;
        EscapeHtmlNarrow(out, c.text);
        EXPECT_EQ(c.html, Text(out)) << c.text;
    }
    LByteString out;
    EscapeHtmlNarrow(out, "x");
    EscapeHtmlNarrow(out, nullptr);
    EscapeHtmlNarrow(out, "<");
    EXPECT_EQ("x&lt;", Text(out));
}

TEST(ConversionHelpers, JsonEscapes)
{
    const struct {
        const char* text;
        const char* json;
    } cases[] = {
            {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
            {"\x01\x1F\x0B", "\\u0001\\u001F\\u000B"},
            {"say \"hi\" \\ bye", "say \\\"hi\\\" \\\\ bye"},
            {"/ \x7F \xC3\xA9", "/ \x7F \xC3\xA9"},
    };
    for (const auto& c : cases) {
        LByteString out;
        EscapeJsonNarrow(out, c.text);
        EXPECT_EQ(c.json, Text(out)) << c.text;
    }
}

class ResolveRelativeFile : public ScratchFolderTest {};

TEST_F(ResolveRelativeFile, DecodedNameFirstThenTheNameAsWritten)
{
    WriteScratchFile(L"my picture.png", "x");
    WriteScratchFile(L"a%20b.png", "x");
    CreateDirectoryW(PathOf(L"sub").c_str(), nullptr);
    WriteScratchFile(L"sub\\caf\u00e9.jpg", "x");

    const struct {
        const wchar_t* src;
        const wchar_t* found; // null: not found
    } cases[] = {
            {L"my%20picture.png", L"my picture.png"},        {L"my+picture.png", L"my picture.png"},
            {L"my picture.png", L"my picture.png"},          {L"a%20b.png", L"a%20b.png"},
            {L"./sub/caf%C3%A9.jpg", L"sub\\caf\u00e9.jpg"}, {L"missing.png", nullptr},
    };
    for (const auto& c : cases) {
        wchar_t output[260] = {};
        const bool found = ResolveRelativeFilePath(c.src, output, m_folder);
        EXPECT_EQ(c.found != nullptr, found) << c.src;
        if (c.found) {
            WIN32_FILE_ATTRIBUTE_DATA expected = {}, actual = {};
            EXPECT_TRUE(GetFileAttributesExW(PathOf(c.found).c_str(), GetFileExInfoStandard, &expected));
            EXPECT_TRUE(GetFileAttributesExW(output, GetFileExInfoStandard, &actual)) << output;
        }
    }

    wchar_t output[260];
    EXPECT_FALSE(ResolveRelativeFilePath(L"", output, m_folder));
    EXPECT_FALSE(ResolveRelativeFilePath(L"my%20picture.png", output, L""));
}

TEST(ConversionHelpers, TranscodingReportsDecodeThenEncodeHalves)
{
    ASSERT_TRUE(kHelperCodecs);
    std::string ppm = "P6\n4 4\n255\n";
    for (int i = 0; i < 16; ++i)
        ppm += std::string{char(i * 16), char(255 - i * 16), char(128)};
    RecordingTaskContext task;
    LBuffer png;
    LImageFormat format;
    ASSERT_EQ(0, TranscodeImageToPng(&task, kImageFilePpm, reinterpret_cast<const uint8_t*>(ppm.data()),
                                     uint32_t(ppm.size()), &format, png));
    ASSERT_GE(png.size, 8u);
    EXPECT_EQ(0, std::memcmp(png.data, "\x89PNG", 4));

    ASSERT_FALSE(task.progress.empty());
    bool decodeDone = false;
    for (double p : task.progress) {
        EXPECT_GE(p, 0.0);
        EXPECT_LE(p, 1.0);
        decodeDone = decodeDone || p == 0.5;
    }
    // The decoder's last row lands on the middle; nothing of the decoding goes past it.
    EXPECT_TRUE(decodeDone);
    EXPECT_LE(task.progress.front(), 0.5);
}
