// Writes RTF files and the text each must read as, for LibreOffice to convert (rtf-interop.sh): files
// the writer makes, and one of another program that the reader reads.
#include "foundation/text/LByteString.h"
#include "foundation/text/StringConvert.h"
#include "text/styled/Rtf.h"
#include "text/styled/StyledText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void WriteFile(const std::string& path, const char* bytes, size_t count)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    EXPECT_EQ(std::fwrite(bytes, 1, count, file), count);
    std::fclose(file);
}

void WritePair(const std::string& folder, const char* name, const StyledText& source)
{
    LByteString rtf;
    ASSERT_TRUE(WriteRtf(source, rtf));
    WriteFile(folder + "\\" + name + ".rtf", rtf.Text(), rtf.length);
    LByteString utf8;
    ASSERT_TRUE(WideToUtf8String(utf8, source.GetText(), source.Length()));
    WriteFile(folder + "\\" + name + ".expected", utf8.Text(), utf8.length);
}

TEST(RtfInterop, WritesFilesForTheInteropCheck)
{
    const char* out = std::getenv("QUORVEL_RTF_INTEROP_OUT");
    if (!out)
        GTEST_SKIP() << "run by rtf-interop.sh";
    const std::string folder = out;

    StyledText bold;
    bold.text.Assign(L"Bold text and plain text");
    bold.InternFontName(L"Arial");
    bold.InsertRun(0, kAttributeFont, 0);
    bold.InsertRun(0, kAttributeSize, 24);
    bold.InsertRun(0, kAttributeBold, 1);
    bold.InsertRun(4, kAttributeBold, 0);
    bold.InsertRun(14, kAttributeItalic, 1);
    bold.InsertRun(14, kAttributeUnderline, 1);
    WritePair(folder, "bold", bold);

    StyledText coloured;
    coloured.text.Assign(L"Red, green and {braces} \\ back");
    coloured.InternFontName(L"Times New Roman");
    coloured.InternColor(LColor{0, 255});
    coloured.InternColor(LColor{0x0000FF, 255});
    coloured.InternColor(LColor{0x00FF00, 255});
    coloured.InsertRun(0, kAttributeColour, 1);
    coloured.InsertRun(5, kAttributeColour, 2);
    coloured.InsertRun(10, kAttributeColour, 0);
    WritePair(folder, "coloured", coloured);

    StyledText unicode;
    unicode.text.Assign(L"Caf\x00E9 \x20AC 5, \x0416\x0438\x0432\x043E, \x4E2D\x6587, \x00FC\x00DF");
    unicode.InternFontName(L"DejaVu Sans");
    unicode.InsertRun(0, kAttributeFont, 0);
    WritePair(folder, "unicode", unicode);

    StyledText lines;
    lines.text.Assign(L"First line\nSecond line\n\nFourth after an empty one");
    lines.InternFontName(L"Courier New");
    lines.InsertRun(0, kAttributeFont, 0);
    lines.InsertRun(11, kAttributeSize, 40);
    WritePair(folder, "lines", lines);

    // A document of another program: its information group, a header, a footnote and replacement
    // characters after \u under \uc2 are no part of the text it reads as.
    const char outside[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}}"
                           "{\\info{\\title My Title}{\\author Jane Doe}{\\company Someone}}"
                           "{\\header Head text\\par more head\\par}\r\n"
                           "Body caf\\uc2\\u233\\'65\\'9f and na\\u239\\'69\\'9f ve."
                           "\\chftn{\\footnote \\chftn Foot note text.}\\par\r\n"
                           "Second {\\b bold} line{\\footer page foot}}";
    WriteFile(folder + "\\outside.rtf", outside, sizeof(outside) - 1);
    StyledText read;
    EXPECT_TRUE(ReadRtf(outside, read));
    LByteString utf8;
    ASSERT_TRUE(WideToUtf8String(utf8, read.GetText(), read.Length()));
    WriteFile(folder + "\\outside.expected", utf8.Text(), utf8.length);
}

} // namespace
