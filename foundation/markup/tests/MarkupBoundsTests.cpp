// The XML and JSON readers never read past the terminator of their text: every prefix of a sample is
// placed so that its terminator is the last byte before a page that may not be touched (GuardedBytes). The decoding of
// XML files gives the text that any text file read gives.
#include "foundation/files/TextFile.h"
#include "foundation/markup/LJsonValue.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/markup/PlainUtf8.h"
#include "foundation/memory/LBlockArena.h"
#include "foundation/text/LString.h"
#include "testsupport/GuardedBytes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

TEST(MarkupBounds, ReadersStopAtTheTerminator)
{
    const std::wstring xml =
            L"<?xml version=\"1.0\" ?><!DOCTYPE r [<!ENTITY e \"v\">]><r a=\"1&amp;\" b='2' c=d>"
            L"<!-- c --><![CDATA[<x>]]>t&#65;&#x1F600;&lt<e/>\r\n<?pi x>y?><f g=\"h\">caf\u00e9</f></r>";
    for (size_t n = 0; n <= xml.size(); ++n) {
        GuardedBytes prefix(xml.substr(0, n));
        ASSERT_TRUE(prefix.IsValid());
        const wchar_t* text = prefix.w_str();
        LXmlNode doc;
        wchar_t error[260];
        doc.Parse(text, error);
    }

    const std::string json = "{\"list\": [1, -2.5e3, tru, \"s\\u00e9\\\"\", {\"k\": [true, null]}], "
                             "\"o\": {\"x\": \"\\ud83d\\ude00\\q\xC3\xA9\\\xC3\xA9\", \"n\\u0000\": 1e400}}";
    for (size_t n = 0; n <= json.size(); ++n) {
        GuardedBytes prefix(json.substr(0, n));
        ASSERT_TRUE(prefix.IsValid());
        const char* text = prefix.c_str();
        LJsonValue wide;
        int result = wide.ParseUtf8(nullptr, text);
        EXPECT_TRUE(result == 0 || result == 2) << n;
        LJsonValueA narrow;
        result = narrow.ParseUtf8(nullptr, text);
        EXPECT_TRUE(result == 0 || result == 2) << n;
    }
}

TEST(MarkupBounds, PlainUtf8DecodesExactlyTheBytesGiven)
{
    // Long enough for the eight-byte steps, with sequences of every length across their ends.
    const std::string sample = "<r a=\"caf\xC3\xA9\">0123456789abcdef \xE2\x82\xAC\xF0\x9F\x98\x80 xyz\xDF\xBF</r>";
    for (size_t n = 0; n <= sample.size(); ++n) {
        std::string prefix = sample.substr(0, n);
        GuardedBytes guarded(prefix.data(), prefix.size());
        ASSERT_TRUE(guarded.IsValid());
        const uint8_t* bytes = guarded.data();
        LString decoded;
        bool plain = DecodePlainUtf8(bytes, uint32_t(n), decoded);
        // A prefix that cuts a sequence is not plain UTF-8; every other one decodes as the platform does.
        LString expected;
        ASSERT_TRUE(expected.AssignUtf8(prefix.c_str()));
        bool cut = n < sample.size() && (uint8_t(sample[n]) & 0xC0) == 0x80;
        EXPECT_EQ(!cut, plain) << n;
        if (plain) {
            EXPECT_EQ(std::wstring(expected.Text(), expected.length), std::wstring(decoded.Text(), decoded.length))
                    << n;
        }
    }
    // Overlong, surrogate, beyond U+10FFFF, a stray continuation byte, a zero, FF.
    const std::string broken[] = {"a\xC0\x80", "\xED\xA0\x80",           "\xF4\x90\x80\x80",
                                  "x\x80",     std::string("ab\0cd", 5), "\xFF"};
    for (const std::string& bytes : broken) {
        LString decoded;
        EXPECT_FALSE(DecodePlainUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), decoded))
                << bytes;
    }
}

TEST(MarkupBounds, PlainUtf8FindsEveryBadByteInLongAsciiRuns)
{
    // A zero, a stray byte or a two-byte sequence at every place of a run longer than the wide steps.
    const std::string ascii(48, 'q');
    for (size_t at = 0; at < ascii.size(); ++at) {
        for (const char* insert : {"\0", "\xFF", "\x80"}) {
            std::string bytes = ascii;
            bytes[at] = insert[0];
            GuardedBytes guarded(bytes.data(), bytes.size());
            ASSERT_TRUE(guarded.IsValid());
            LString decoded;
            EXPECT_FALSE(DecodePlainUtf8(guarded.data(), uint32_t(bytes.size()), decoded)) << at;
        }
        std::string bytes = ascii.substr(0, at) + "\xC3\xA9" + ascii.substr(at);
        GuardedBytes guarded(bytes.data(), bytes.size());
        ASSERT_TRUE(guarded.IsValid());
        LString decoded;
        ASSERT_TRUE(DecodePlainUtf8(guarded.data(), uint32_t(bytes.size()), decoded)) << at;
        std::wstring expected = std::wstring(at, L'q') + L"\u00E9" + std::wstring(ascii.size() - at, L'q');
        EXPECT_EQ(expected, std::wstring(decoded.Text(), decoded.length)) << at;
    }
}

TEST(XmlFileText, LoadingDecodesAsAnyTextFile)
{
    std::string ascii = "<r>";
    for (int i = 0; i < 300; ++i)
        ascii += "<i n=\"" + std::to_string(i) + "\">text</i>\r\n";
    ascii += "</r>";
    const std::string cases[] = {
            ascii,
            "\xEF\xBB\xBF<r>caf\xC3\xA9</r>",                                  // UTF-8 with its mark
            "<r>\xE2\x82\xAC" + std::string(37, 'x') + "</r>\xF0\x9F\x98\x80", // a four-byte sequence last
            "<r a='\xDF\xBF'>12345678</r>\xC3\xA9",
            "<r>caf\xE9</r>",                        // not UTF-8: the ANSI code page
            std::string("\xFF\xFE<\0r\0/\0>\0", 10), // UTF-16 with its mark
            "",
    };
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + L"quorvel_xml_decoding.xml";
    for (const std::string& bytes : cases) {
        LByteString content;
        content.AppendBytes(bytes.data(), uint32_t(bytes.size()));
        ASSERT_TRUE(WriteByteStringFile(path.c_str(), content));
        LXmlNode loaded;
        wchar_t error[260];
        ASSERT_EQ(0, loaded.LoadFromFile(path.c_str(), error));

        LString text;
        ASSERT_TRUE(LoadTextFile(path.c_str(), text));
        LXmlNode parsed;
        parsed.keepWhitespace = 1;
        wchar_t parsedError[260];
        parsed.Parse(text.Text(), parsedError);
        EXPECT_STREQ(parsedError, error) << bytes;
        LByteString a, b;
        loaded.WriteCompact(a);
        parsed.WriteCompact(b);
        EXPECT_EQ(std::string(b.Text(), b.length), std::string(a.Text(), a.length)) << bytes;
    }
    DeleteFileW(path.c_str());
}

// A file is decoded piece by piece as it is read: sequences of every length cut by a piece's end at every
// place must decode as the bytes do in one run, and a file that is not plain UTF-8 anywhere (a bad byte
// far into it, a sequence cut by the file's end) must still be refused.
TEST(XmlFileText, PlainUtf8FileMatchesDecodingInOneRun)
{
    const std::string pattern = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"; // 2, 3, 4 and 1 bytes
    std::vector<std::string> files;
    for (size_t shift = 0; shift < pattern.size(); ++shift) {
        std::string bytes(shift, 'x');
        while (bytes.size() < 300000)
            bytes += pattern;
        files.push_back(bytes);
    }
    files.push_back("\xEF\xBB\xBF" + files[1]);
    std::string bad = files[0];
    bad[270001] = '\xFF';
    files.push_back(bad);
    files.push_back(files[0] + "\xE2\x82"); // cut at the file's end
    files.push_back(std::string(200000, 'a') + std::string(1, '\0') + "b");

    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + L"quorvel_xml_pieces.xml";
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& bytes = files[i];
        LByteString content;
        content.AppendBytes(bytes.data(), uint32_t(bytes.size()));
        ASSERT_TRUE(WriteByteStringFile(path.c_str(), content));
        size_t skip = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        LString expected;
        bool plain = DecodePlainUtf8(reinterpret_cast<const uint8_t*>(bytes.data()) + skip,
                                     uint32_t(bytes.size() - skip), expected);
        LBlockArena arena;
        const wchar_t* text = ReadPlainUtf8File(path.c_str(), arena);
        ASSERT_EQ(plain, text != nullptr) << "file " << i;
        if (plain) {
            EXPECT_TRUE(std::wstring(expected.Text(), expected.length) == std::wstring(text)) << "file " << i;
        }
    }
    DeleteFileW(path.c_str());
}
