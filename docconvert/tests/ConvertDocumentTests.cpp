// The conversion entry: the checks before reading and writing with their codes and messages, the
// readers and writers chosen by extension, and the old output kept when writing fails.
#include "docconvert/ConvertDocument.h"
#include "foundation/files/FileQueries.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

namespace {

struct ConversionOutcome {
    int result;
    uint16_t code;
    std::wstring message;
};

class DocumentConversion : public ScratchFolderTest {
protected:
    ConversionOutcome Convert(const std::wstring& input, const std::wstring& output, uint8_t proceed = 1,
                              LTaskContext* task = nullptr)
    {
        ConversionRequest* request = ConversionRequest::Create(input.c_str(), output.c_str());
        EXPECT_NE(nullptr, request);
        request->proceed = proceed;
        request->AddRef();
        LNullTaskContext fallback;
        int result = -1;
        EXPECT_EQ(&result, ConvertDocument(&result, task ? task : &fallback, request));
        EXPECT_EQ(1, request->counter) << "the call releases its reference";
        ConversionOutcome outcome{result, request->code, request->message};
        request->Release();
        return outcome;
    }
};

} // namespace

TEST_F(DocumentConversion, ChecksAndTheirCodes)
{
    const std::wstring text = WriteScratchFile(L"in.txt", "hello");
    const std::wstring empty = WriteScratchFile(L"empty.xyz", "");
    const std::wstring htm = WriteScratchFile(L"page.htm", "<p>x</p>");
    const std::wstring pdf = WriteScratchFile(L"doc.pdf", "%PDF-1.4");
    const std::wstring xyz = WriteScratchFile(L"doc.xyz", "data");
    const std::wstring damaged = WriteScratchFile(L"bad.rtf", "{\\rtf1 a\\");
    const std::wstring outTxt = PathOf(L"out.txt");
    const struct {
        const char* name;
        std::wstring input;
        std::wstring output;
        uint8_t proceed;
        int result;
        uint16_t code;
        const wchar_t* message; // null: not checked
    } cases[] = {
            {"missing", PathOf(L"none.txt"), PathOf(L"o.rtf"), 1, 2, 2, L"Missing File"},
            {"empty before the extension", empty, PathOf(L"o.txt"), 1, 2, 3, L"Empty File"},
            {"aborted after the size checks", text, PathOf(L"o.rtf"), 0, 1, 1, L"Conversion aborted"},
            {"no output folder", text, PathOf(L"no folder\\o.rtf"), 1, 2, 4, L"Folder Access Error"},
            {"same format ignoring case", text, PathOf(L"o.TXT"), 1, 2, 5, L"Cannot convert file: Same file format"},
            {"htm to html", htm, PathOf(L"o.html"), 1, 2, 5, nullptr},
            {"pdf input", pdf, outTxt, 1, 2, 7, L""},
            {"unsupported input", xyz, outTxt, 1, 2, 9,
             L"This file type is not currently supported by Quorvel Graphic Design Software."},
            {"reader failure", damaged, outTxt, 1, 2, 10,
             L"File open error. Possible causes are: Password protected. Open in another application. File too "
             L"large."},
            {"no writer", text, PathOf(L"o.htm"), 1, 2, 13, L"???"},
            {"converted", text, PathOf(L"o.rtf"), 1, 0, 0, L"Saved to o.rtf"},
    };
    for (const auto& c : cases) {
        const ConversionOutcome outcome = Convert(c.input, c.output, c.proceed);
        EXPECT_EQ(c.result, outcome.result) << c.name;
        EXPECT_EQ(c.code, outcome.code) << c.name;
        if (c.message) {
            EXPECT_EQ(std::wstring(c.message), outcome.message) << c.name;
        }
    }
    EXPECT_FALSE(PathExists(PathOf(L"o.htm").c_str()));
}

TEST_F(DocumentConversion, ExistingOutputReadOnlyLockedOrUnwritable)
{
    const std::wstring input = WriteScratchFile(L"in.rtf", "{\\rtf1 new\\par}");
    const std::wstring readOnly = WriteScratchFile(L"ro.txt", "old");
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    ConversionOutcome outcome = Convert(input, readOnly);
    EXPECT_EQ(11, outcome.code);
    EXPECT_EQ(L"Output file is read only", outcome.message);
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);

    const std::wstring locked = WriteScratchFile(L"locked.txt", "old");
    HANDLE holder = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    outcome = Convert(input, locked);
    CloseHandle(holder);
    EXPECT_EQ(12, outcome.code);
    EXPECT_EQ(L"Output file is locked", outcome.message);
    EXPECT_EQ("old", ReadWholeFile(locked));

    // An output that is a folder cannot be replaced: the writer fails and the folder stays.
    const std::wstring folderOutput = PathOf(L"taken.txt");
    ASSERT_TRUE(CreateDirectoryW(folderOutput.c_str(), nullptr));
    outcome = Convert(input, folderOutput);
    EXPECT_EQ(2, outcome.result);
    EXPECT_EQ(13, outcome.code);
    EXPECT_TRUE(IsFolder(folderOutput.c_str()));

    // A stop after reading writes nothing.
    const std::wstring kept = WriteScratchFile(L"kept.txt", "old");
    StoppedContext stopped;
    outcome = Convert(input, kept, 1, &stopped);
    EXPECT_EQ(1, outcome.result);
    EXPECT_EQ("old", ReadWholeFile(kept));
}

TEST_F(DocumentConversion, TextAndRtfIntoEveryWrittenFormat)
{
    const std::wstring rtf = WriteScratchFile(L"in.rtf", "{\\rtf1{\\b Bold} & plain\\par second\\par}");
    EXPECT_EQ(0, Convert(rtf, PathOf(L"a.txt")).result);
    EXPECT_EQ("\xEF\xBB\xBF"
              "Bold & plain\r\nsecond\r\n",
              ReadWholeFile(PathOf(L"a.txt")));
    EXPECT_EQ(0, Convert(rtf, PathOf(L"a.xml")).result);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Content>\n<p>Bold &amp; plain</p><p>second</p></Content>",
              ReadWholeFile(PathOf(L"a.xml")));

    const std::wstring txt = WriteScratchFile(L"in.txt", "one\r\ntwo {x}");
    EXPECT_EQ(0, Convert(txt, PathOf(L"b.rtf")).result);
    const std::string out = ReadWholeFile(PathOf(L"b.rtf"));
    EXPECT_EQ(0u, out.find("{\\rtf1\\ansi "));
    EXPECT_NE(std::string::npos, out.find("one\\par"));
    EXPECT_NE(std::string::npos, out.find("two \\{x\\}"));
    EXPECT_EQ(0, Convert(PathOf(L"b.rtf"), PathOf(L"b.txt")).result);
    EXPECT_EQ("\xEF\xBB\xBF"
              "one\r\ntwo {x}",
              ReadWholeFile(PathOf(L"b.txt")));
}
