// XML read in place from UTF-8: the same tree, positions and errors as from its UTF-16 text.
#include "foundation/files/TextFile.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/markup/XmlInPlace.h"
#include "foundation/text/LString.h"

#include "testsupport/GuardedBytes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// The tree written compact, with each text node's raw units and whitespace flag, so that two trees
// compare whole.
std::string DumpUtf8Tree(const LXmlNode& node)
{
    std::string out;
    LByteString compact;
    node.WriteCompact(compact);
    out.assign(compact.Text(), compact.length);
    out += node.keepWhitespace ? "|k" : "|t";
    if (node.text) {
        out += "[";
        for (const wchar_t* p = node.text; *p; ++p)
            out += std::to_string(unsigned(*p)) + ",";
        out += "]";
    }
    for (const LXmlNode* child = node.firstChild; child; child = child->next)
        out += "(" + DumpUtf8Tree(*child) + ")";
    return out;
}

struct Utf8Outcome {
    std::string tree;
    std::wstring error;
};

// Parses bytes (from a guard-page block, so that reading past the terminator faults) in place, and
// their UTF-16 conversion as Parse takes it; keep is the document's whitespace flag.
void ParseBothWays(const std::string& bytes, uint8_t keep, Utf8Outcome& utf8, Utf8Outcome& wide)
{
    wchar_t error[260];
    {
        GuardedBytes text(bytes);
        LXmlNode doc;
        doc.keepWhitespace = keep;
        doc.ParseUtf8(text.c_str(), error);
        utf8 = {DumpUtf8Tree(doc), error};
    }
    LString converted;
    converted.AssignUtf8(bytes.c_str());
    GuardedBytes text(std::wstring(converted.Text()));
    LXmlNode doc;
    doc.keepWhitespace = keep;
    doc.Parse(text.w_str(), error);
    wide = {DumpUtf8Tree(doc), error};
}

} // namespace

TEST(XmlUtf8Reader, GivesTheTreeAndErrorsOfItsUtf16Text)
{
    // Two-, three- and four-byte characters (U+00E9, U+20AC, U+1D11E) in every place the reader treats
    // apart: text, names, quoted and unquoted values, entities, special nodes, instructions, errors.
    const std::string e = "\xC3\xA9", euro = "\xE2\x82\xAC", clef = "\xF0\x9D\x84\x9E";
    const std::string cases[] = {
            "<a>caf" + e + " " + euro + clef + "</a>",
            "<" + e + "l" + clef + " " + euro + "=\"" + clef + "&amp;" + e + "\" u=v" + clef + "w>t</" + e + "l" +
                    clef + ">",
            "<a>\r\n\t" + clef + "\n\r" + e + "\r</a>",
            "<a>" + clef + "&#x1D11E;&" + clef + clef + ";" + e + "</a>",
            "<a>&abcdefghijklmnopqrstuv" + clef + "x;</a>", // the entity's limit falls between two surrogates
            "<a>&" + e + e + e + "</a>",
            "<!-- " + clef + " --><![CDATA[" + euro + "]]]]><!DOCTYPE d [<!-- ]> " + e + " -->]><d/>",
            "<?pi " + clef + "=\"x>y\" z" + e + "?><r/>",
            "<a>" + e + clef + "</b>",
            "<a b='" + clef + "\n" + euro + "'>" + e,
            "<a>" + clef + " < " + e + "</a>",
            "</" + clef + ">",
            "<a " + clef + clef + clef,
            "<" + std::string(258, 'n') + clef + "x>y</" + std::string(258, 'n') + clef + "x>",
    };
    for (const std::string& source : cases) {
        for (uint8_t keep = 0; keep < 2; ++keep) {
            Utf8Outcome utf8, wide;
            ParseBothWays(source, keep, utf8, wide);
            EXPECT_EQ(wide.tree, utf8.tree) << source;
            EXPECT_EQ(wide.error, utf8.error) << source;
        }
        // Every cut, including cuts inside a sequence (those bytes take the general conversion).
        for (size_t n = 0; n < source.size(); ++n) {
            Utf8Outcome utf8, wide;
            ParseBothWays(source.substr(0, n), 1, utf8, wide);
            EXPECT_EQ(wide.tree, utf8.tree) << source.substr(0, n);
            EXPECT_EQ(wide.error, utf8.error) << source.substr(0, n);
        }
    }

    // Columns count UTF-16 units: the two-unit character counts two.
    LXmlNode doc;
    wchar_t error[260];
    doc.ParseUtf8(("<a>" + e + clef + "</b>").c_str(), error);
    EXPECT_STREQ(L"Ln 1, Col 11: Element <a> should be terminated with </a>, was with b. Check you have terminated "
                 L"your element properly.",
                 error);
    EXPECT_STREQ(L"\u00e9\xD834\xDD1E", doc.FindChild(L"a")->GetText());
}

TEST(XmlUtf8Reader, LoadsFilesInPlaceAndOthersDecoded)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"quorvel_xml_in_place.xml";
    struct Case {
        std::string bytes;
        const wchar_t* text; // the text of <t>
    } cases[] = {
            {"\xEF\xBB\xBF<t>\xE2\x82\xAC</t>", L"\u20ac"}, // UTF-8 with its mark
            {"<t>\xF0\x9D\x84\x9E</t>", L"\xD834\xDD1E"},   // without
            {"<t>caf\xE9</t>", nullptr},                    // not UTF-8: the ANSI code page
            {"", nullptr},
    };
    for (const Case& c : cases) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        WriteFile(file, c.bytes.data(), DWORD(c.bytes.size()), &written, nullptr);
        CloseHandle(file);
        LXmlNode doc;
        wchar_t error[260] = L"old";
        EXPECT_EQ(0, doc.LoadFromFile(path.c_str(), error)) << c.bytes;
        EXPECT_STREQ(L"", error) << c.bytes;
        const LXmlNode* t = doc.FindChild(L"t");
        if (c.bytes.empty()) {
            EXPECT_EQ(nullptr, doc.firstChild);
        } else {
            ASSERT_NE(nullptr, t) << c.bytes;
            if (c.text)
                EXPECT_STREQ(c.text, t->GetText());
            else
                EXPECT_EQ(4u, wcslen(t->GetText())) << "one character for the byte E9";
        }
    }
    DeleteFileW(path.c_str());
}

// Files are read and parsed a window at a time: cut at every place (pieces of a few bytes), the tree and
// the error are those of the whole text; a file that is not UTF-8 past its first window is decoded whole.
TEST(XmlUtf8Reader, FilesReadInWindowsGiveTheTreeOfTheWholeText)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"quorvel_xml_windows.xml";
    auto write = [&](const std::string& bytes) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
        CloseHandle(file);
    };
    // What LoadFromFile gives for bytes: their text decoded as any text file, parsed keeping whitespace.
    auto expected = [](const std::string& bytes, Utf8Outcome& outcome) {
        LByteString raw;
        raw.AppendBytes(bytes.data(), uint32_t(bytes.size()));
        LString text;
        ASSERT_TRUE(DecodeTextBytes(raw, text));
        LXmlNode doc;
        doc.keepWhitespace = 1;
        wchar_t error[260];
        doc.Parse(text.Text(), error);
        outcome = {DumpUtf8Tree(doc), error};
    };
    const std::string e = "\xC3\xA9", euro = "\xE2\x82\xAC", clef = "\xF0\x9D\x84\x9E";
    const std::string body = "<?xml version=\"1.0\"?>\r\n<?pi a=\"x>y\" " + clef + "?>\r\n<r a=\"" + e + euro +
                             "\" b='" + clef + "&amp;'>\r\n\t<t>" + clef + e + "x" + euro + "&#x1D11E;&lt;</t>\n\r" +
                             "<!-- " + euro + " --><![CDATA[" + clef + "]]><!DOCTYPE d [<!-- ]> -->]>" + e + e + "\r<" +
                             e + ">" + clef + "</" + e + "></r>\r\n<z>" + e + "</y>";
    const std::string documents[] = {body, "\xEF\xBB\xBF" + body, body + body + "<late>caf\xE9</late>"};
    for (const std::string& bytes : documents) {
        write(bytes);
        Utf8Outcome want;
        expected(bytes, want);
        for (uint32_t piece : {16u, 17u, 18u, 19u, 21u, 23u, 29u, 64u, 1u << 18}) {
            LXmlNode doc;
            wchar_t error[260] = L"old";
            EXPECT_EQ(0, LoadXmlFile(doc, path.c_str(), error, nullptr, piece)) << piece;
            EXPECT_EQ(want.tree, DumpUtf8Tree(doc)) << "pieces of " << piece << ": " << bytes;
            EXPECT_EQ(want.error, std::wstring(error)) << "pieces of " << piece;
        }
    }
    DeleteFileW(path.c_str());
}
