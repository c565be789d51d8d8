// XML processing instructions and the declaration: where they end, what they are named, and the
// encoding a saved document declares.
#include "foundation/files/TextFile.h"
#include "foundation/markup/LXmlNode.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::string CompactOf(const LXmlNode& node)
{
    LByteString out;
    node.WriteCompact(out);
    return std::string(out.Text(), out.length);
}

std::wstring TempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

// Saves the children of a document to a file and returns the bytes written.
std::string SaveAndReadBack(const LXmlNode& doc, const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    bool saved = doc.SaveChildren(file);
    CloseHandle(file);
    LByteString bytes;
    if (!saved || !ReadFileToByteString(path.c_str(), bytes))
        return "";
    return std::string(bytes.Text(), bytes.length);
}

} // namespace

TEST(XmlInstructions, EndAtQuestionMarkAndAngleBracket)
{
    struct Case {
        const wchar_t* source;
        const wchar_t* name;      // of the first node
        const wchar_t* attribute; // one it must have, with its value
        const wchar_t* value;
        const char* compact;
    } cases[] = {
            {L"<?xml version=\"1.0\" ?><r/>", L"?xml", L"version", L"1.0", "<?xml version=\"1.0\"?><r/>"},
            {L"<?xml version='1.0'\n\t?>\n<r/>", L"?xml", L"version", L"1.0", "<?xml version=\"1.0\"?><r/>"},
            {L"<?php?><r/>", L"?php", nullptr, nullptr, "<?php?><r/>"},
            {L"<?pi a=\"1\"?><r/>", L"?pi", L"a", L"1", "<?pi a=\"1\"?><r/>"},
            {L"<?xml version=\"1.0\" standalone?><r/>", L"?xml", L"standalone", L"",
             "<?xml version=\"1.0\" standalone=\"\"?><r/>"},
            {L"<?pi when=a>b test ?><r/>", L"?pi", L"when", L"a>b", "<?pi test=\"\" when=\"a&gt;b\"?><r/>"},
    };
    for (const Case& c : cases) {
        LXmlNode doc;
        wchar_t error[260];
        doc.Parse(c.source, error);
        EXPECT_STREQ(L"", error) << c.source;
        ASSERT_NE(nullptr, doc.firstChild) << c.source;
        EXPECT_STREQ(c.name, doc.firstChild->name) << c.source;
        EXPECT_EQ(nullptr, doc.firstChild->GetAttribute(L"?", nullptr)) << c.source;
        if (c.attribute) {
            EXPECT_STREQ(c.value, doc.firstChild->GetAttribute(c.attribute, nullptr)) << c.source;
        }
        EXPECT_NE(nullptr, doc.FindChild(L"r")) << "the element after the instruction stays apart: " << c.source;
        EXPECT_EQ(c.compact, CompactOf(doc)) << c.source;

        // What is written reads back to the same tree.
        LXmlNode again;
        std::string written = CompactOf(doc);
        again.Parse(std::wstring(written.begin(), written.end()).c_str(), error);
        EXPECT_STREQ(L"", error) << c.source;
        EXPECT_EQ(written, CompactOf(again)) << c.source;
    }

    // An instruction that never ends swallows the rest and reports it.
    LXmlNode doc;
    wchar_t error[260];
    doc.Parse(L"<?pi a > b <r/>", error);
    EXPECT_STREQ(L"Ln 1, Col 16: Tag <?pi> does not have a closing '>'", error);
}

TEST(XmlInstructions, SavedDocumentsDeclareUtf8)
{
    // A UTF-16 file and one in the ANSI code page, each declaring its own encoding.
    std::wstring utf16Path = TempPath(L"quorvel_xml_decl16.xml");
    std::wstring ansiPath = TempPath(L"quorvel_xml_decl8859.xml");
    std::wstring savedPath = TempPath(L"quorvel_xml_decl_saved.xml");
    ASSERT_TRUE(WriteUnicodeTextFile(utf16Path.c_str(),
                                     LString(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><t>caf\u00e9 \u20ac</t>")));
    ASSERT_TRUE(WriteTextFileA(ansiPath.c_str(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t>caf\xE9</t>"));

    for (const std::wstring& path : {utf16Path, ansiPath}) {
        LXmlNode doc;
        wchar_t error[260];
        ASSERT_EQ(0, doc.LoadFromFile(path.c_str(), error));
        std::wstring text = doc.FindChild(L"t")->GetText();
        EXPECT_NE(std::wstring::npos, text.find(L"caf")) << "read as written";

        std::string bytes = SaveAndReadBack(doc, savedPath);
        EXPECT_EQ(0u, bytes.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << bytes;

        LXmlNode again;
        ASSERT_EQ(0, again.LoadFromFile(savedPath.c_str(), error));
        EXPECT_STREQ(L"", error);
        EXPECT_EQ(text, again.FindChild(L"t")->GetText()) << "the text survives the round trip";
    }
    DeleteFileW(utf16Path.c_str());
    DeleteFileW(ansiPath.c_str());
    DeleteFileW(savedPath.c_str());

    // A declaration that already says UTF-8 is written as it is.
    LXmlNode doc;
    wchar_t error[260];
    doc.Parse(L"<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>", error);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>", CompactOf(doc));
}
