// XML processing instructions and the declaration: where they end and what they are named.
#include "foundation/markup/LXmlNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string CompactOf(const LXmlNode& node)
{
    LByteString out;
    node.WriteCompact(out);
    return std::string(out.Text(), out.length);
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
