#include "foundation/system/Clipboard.h"

#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"
#include "testsupport/ClipboardTestSupport.h"

#include <cstring>
#include <string>

namespace {

using ClipboardTextTest = ClipboardTest;

TEST_F(ClipboardTextTest, TextRoundTripsAndIsReportedAsText)
{
    EXPECT_FALSE(ClipboardHasText());
    EXPECT_EQ(0u, GetBestBitmapFormat());
    LString text;
    EXPECT_FALSE(GetClipboardText(text));

    ASSERT_TRUE(OpenOwned());
    EmptyClipboard();
    EXPECT_TRUE(SetClipboardText(L"Layer 1 \x00e9t\x00e9"));
    CloseClipboard();

    EXPECT_TRUE(ClipboardHasText());
    EXPECT_FALSE(ClipboardHasBitmap());
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_STREQ(L"Layer 1 \x00e9t\x00e9", text.Text());
    EXPECT_EQ(11u, text.length);
    EXPECT_TRUE(ClipboardIsClosed());
}

TEST_F(ClipboardTextTest, TextIsCutAtItsTerminatorAndAtTheBlockEnd)
{
    struct Case {
        const char* name;
        std::wstring block; // bytes placed, as units
        const wchar_t* expected;
    };
    const Case cases[] = {
            {"zeros after the text", std::wstring(L"abc\0\0\0\0\0", 8), L"abc"},
            {"text after the terminator", std::wstring(L"abc\0def\0", 8), L"abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PlaceRaw(CF_UNICODETEXT, c.block.data(), c.block.size() * sizeof(wchar_t)));
        LString text;
        ASSERT_TRUE(GetClipboardText(text));
        EXPECT_STREQ(c.expected, text.Text());
        EXPECT_EQ(wcslen(c.expected), text.length);
    }
}

TEST_F(ClipboardTextTest, RegisteredDataIsPlacedOnlyWithBytes)
{
    const char element[] = "element bytes";
    ASSERT_TRUE(OpenOwned());
    EmptyClipboard();
    EXPECT_FALSE(SetRegisteredClipboardData(element, 0, L"QuorvelElement"));
    EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormatW(L"QuorvelElement")));
    EXPECT_TRUE(SetRegisteredClipboardData(element, sizeof(element), L"QuorvelElement"));
    CloseClipboard();

    EXPECT_TRUE(ClipboardHasFormat(L"QuorvelElement"));
    EXPECT_FALSE(ClipboardHasFormat(L"QuorvelEffects"));
    EXPECT_FALSE(ClipboardHasText());

    ASSERT_TRUE(OpenOwned());
    HANDLE block = GetClipboardData(RegisterClipboardFormatW(L"QuorvelElement"));
    ASSERT_NE(nullptr, block);
    ASSERT_GE(GlobalSize(block), sizeof(element));
    EXPECT_EQ(0, memcmp(GlobalLock(block), element, sizeof(element)));
    GlobalUnlock(block);
    CloseClipboard();
}

TEST_F(ClipboardTextTest, RichTextKeepsItsLastByteAndStopsAtAZero)
{
    LByteString rich;
    EXPECT_FALSE(ClipboardHasRichText());
    EXPECT_FALSE(GetClipboardRichText(rich));
    EXPECT_TRUE(ClipboardIsClosed());

    const UINT format = RegisterClipboardFormatW(kRichTextFormatName);
    struct Case {
        const char* name;
        std::string block;
        const char* expected;
    };
    const Case cases[] = {
            {"no terminator", "{\\rtf1 abc}", "{\\rtf1 abc}"},
            {"zero inside", std::string("{\\rtf1}\0junk", 12), "{\\rtf1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PlaceRaw(format, c.block.data(), c.block.size()));
        EXPECT_TRUE(ClipboardHasRichText());
        ASSERT_TRUE(GetClipboardRichText(rich));
        EXPECT_STREQ(c.expected, rich.Text());
        EXPECT_EQ(strlen(c.expected), rich.length);
        EXPECT_TRUE(ClipboardIsClosed());
    }
}

} // namespace
