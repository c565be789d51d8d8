// XML tree: parsing, the first error with its position, walking, and writing back.
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/files/TextFile.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/text/LStringWriter.h"
#include "foundation/markup/XmlTextHelpers.h"

#include "testsupport/GuardedBytes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::string Indented(const LXmlNode& node, int level = 0)
{
    LByteString out;
    node.WriteIndented(out, level);
    return std::string(out.Text(), out.length);
}

std::string Compact(const LXmlNode& node)
{
    LByteString out;
    node.WriteCompact(out);
    return std::string(out.Text(), out.length);
}

// Every top-level node of a document, written compact one after the other.
std::string CompactDocument(const LXmlNode& doc)
{
    std::string out;
    for (const LXmlNode* child = doc.firstChild; child; child = child->next)
        out += Compact(*child);
    return out;
}

// A file name in the temporary folder, deleted with the object.
class TempFile {
public:
    explicit TempFile(const wchar_t* name)
    {
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        m_path = std::wstring(folder) + name;
    }
    ~TempFile() { DeleteFileW(m_path.c_str()); }
    std::wstring m_path;
};

class StopAtFirstCheck : public LNullTaskContext {
public:
    bool IsStopRequested() override { return ++m_checks >= 1; }
    int m_checks = 0;
};

// Parses source from a guard-page block and writes the error into a guarded 260-unit buffer, so that
// reading past the terminator or writing past the error buffer faults at once.
void ParseGuardedXml(LXmlNode& doc, const std::wstring& source, wchar_t* error)
{
    GuardedBytes text(source);
    GuardedBytes message(260 * sizeof(wchar_t));
    doc.Parse(text.w_str(), message.wide());
    wcscpy(error, message.w_str());
}

} // namespace

TEST(XmlReader, DecodesEntitiesInText)
{
    struct Case {
        const wchar_t* source;
        const wchar_t* text;
    } cases[] = {
            {L"<a>x &amp; y</a>", L"x & y"},       {L"<a>&foo;</a>", L"&"},
            {L"<a>&#65;&#x41;&#X4a;</a>", L"AAJ"}, {L"<a>&lt;&gt;&quot;&apos;</a>", L"<>\"'"},
            {L"<a>&#x1F600;</a>", L"\U0001F600"}, // beyond 16 bits: a surrogate pair
    };
    for (const Case& c : cases) {
        LXmlNode doc;
        wchar_t error[260];
        ParseGuardedXml(doc, c.source, error);
        EXPECT_STREQ(L"", error) << c.source;
        LXmlNode* a = doc.FindChild(L"a");
        ASSERT_NE(nullptr, a) << c.source;
        ASSERT_NE(nullptr, a->firstChild);
        EXPECT_EQ(nullptr, a->firstChild->next);
        EXPECT_STREQ(c.text, a->GetText()) << c.source;
    }
}

TEST(XmlReader, ReadsAttributesAndWritesThemInKeyOrder)
{
    LXmlNode doc;
    wchar_t error[260];
    ParseGuardedXml(doc, L"<e c='2' b=\"1\"/><f name=\"a\"b flag x = \"&amp;&lt;\" xml:space=\"preserve\"></f>", error);
    EXPECT_STREQ(L"", error);
    LXmlNode* e = doc.FindChild(L"e");
    ASSERT_NE(nullptr, e);
    EXPECT_STREQ(L"1", e->GetAttribute(L"b", L"none"));
    EXPECT_STREQ(L"2", e->GetAttribute(L"c", L"none"));
    EXPECT_STREQ(L"none", e->GetAttribute(L"d", L"none"));
    EXPECT_EQ(nullptr, e->firstChild);
    EXPECT_EQ("<e b=\"1\" c=\"2\"/>\r\n", Indented(*e));

    LXmlNode* f = doc.FindChild(L"f");
    ASSERT_NE(nullptr, f);
    EXPECT_STREQ(L"ab", f->GetAttribute(L"name", nullptr));
    EXPECT_STREQ(L"", f->GetAttribute(L"flag", nullptr)); // present without a value
    EXPECT_STREQ(L"&<", f->GetAttribute(L"x", nullptr));
    EXPECT_EQ(nullptr, f->GetAttribute(L"xml:space", nullptr));
    EXPECT_EQ(1, f->keepWhitespace);
    EXPECT_EQ("<f flag=\"\" name=\"ab\" x=\"&amp;&lt;\"/>", Compact(*f));
}

// Quoted literals and comments of the internal subset may hold brackets and ">": the document type
// ends at its own "]>", and the document is written back as it was read.
TEST(XmlReader, DocumentTypeEndsAfterItsInternalSubset)
{
    const struct {
        const wchar_t* source;
        const wchar_t* doctype; // the text child of the document type
    } cases[] = {
            {L"<!DOCTYPE x [ <!ENTITY e \"a]b\"> ]><r/>", L" x [ <!ENTITY e \"a]b\"> ]"},
            {L"<!DOCTYPE x [ <!ENTITY e 'a]>b'> ]><r/>", L" x [ <!ENTITY e 'a]>b'> ]"},
            {L"<!DOCTYPE x [ <!ATTLIST r a CDATA \"[x\"> ]><r/>", L" x [ <!ATTLIST r a CDATA \"[x\"> ]"},
            {L"<!DOCTYPE x [ <!-- it's ] > --> <!ENTITY e \"v\"> ]><r/>",
             L" x [ <!-- it's ] > --> <!ENTITY e \"v\"> ]"},
            {L"<!DOCTYPE x SYSTEM \"a>b].dtd\"><r/>", L" x SYSTEM \"a>b].dtd\""},
            {L"<!DOCTYPE x [ <!ENTITY e \"a>b\"> ]><r/>", L" x [ <!ENTITY e \"a>b\"> ]"},
            {L"<!DOCTYPE x [ <!ELEMENT r (#PCDATA)> ] ><r/>", L" x [ <!ELEMENT r (#PCDATA)> ] "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        LXmlNode doc;
        wchar_t error[260];
        ParseGuardedXml(doc, c.source, error);
        EXPECT_STREQ(L"", error);
        ASSERT_NE(nullptr, doc.firstChild);
        EXPECT_STREQ(L"!DOCTYPE", doc.firstChild->name);
        EXPECT_STREQ(c.doctype, doc.firstChild->GetText());
        ASSERT_NE(nullptr, doc.firstChild->next);
        EXPECT_STREQ(L"r", doc.firstChild->next->name) << "no text before the root";
        EXPECT_EQ(nullptr, doc.firstChild->next->next);
        std::string source;
        for (const wchar_t* p = c.source; *p; ++p)
            source += static_cast<char>(*p);
        EXPECT_EQ(source, CompactDocument(doc));
    }
}

// Blanks, tabs and line breaks on either side of "=" belong to the one attribute.
TEST(XmlReader, BlanksAroundTheEqualsSignKeepOneAttribute)
{
    const struct {
        const wchar_t* source;
        const char* written;
    } cases[] = {
            {L"<e a = \"1\"/>", "<e a=\"1\"/>"},
            {L"<e a  =  \"1\" b=\"2\"/>", "<e a=\"1\" b=\"2\"/>"},
            {L"<e a\t=\t'1'/>", "<e a=\"1\"/>"},
            {L"<e a\n=\r\n\"1\"\r\n\tb\r=  \"2\"/>", "<e a=\"1\" b=\"2\"/>"},
            {L"<e\n  a=\"1\"\n  b = '2'\n/>", "<e a=\"1\" b=\"2\"/>"},
            {L"<e a  b=\"2\"/>", "<e a=\"\" b=\"2\"/>"},
            {L"<e a =\n\"x y\">t</e>", "<e a=\"x y\">t</e>"},
            {L"<?xml version = \"1.0\"\tencoding =\t\"UTF-8\" ?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        LXmlNode doc;
        wchar_t error[260];
        ParseGuardedXml(doc, c.source, error);
        EXPECT_STREQ(L"", error);
        EXPECT_EQ(c.written, CompactDocument(doc));
    }
}

TEST(XmlReader, ReadsSpecialNodes)
{
    LXmlNode doc;
    wchar_t error[260];
    ParseGuardedXml(doc,
                    L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    L"<!DOCTYPE svg [ <!ENTITY x \"a>b\"> ]>\n"
                    L"<!-- note -->\n"
                    L"<svg><![CDATA[a < b ]] >]]></svg>",
                    error);
    EXPECT_STREQ(L"", error);
    LXmlNode* declaration = doc.firstChild;
    ASSERT_NE(nullptr, declaration);
    EXPECT_STREQ(L"?xml", declaration->name);
    EXPECT_STREQ(L"1.0", declaration->GetAttribute(L"version", nullptr));
    EXPECT_STREQ(L"UTF-8", declaration->GetAttribute(L"encoding", nullptr));
    EXPECT_EQ(nullptr, declaration->firstChild);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", Indented(*declaration));

    LXmlNode* doctype = doc.FindChild(L"!DOCTYPE");
    ASSERT_NE(nullptr, doctype);
    EXPECT_STREQ(L" svg [ <!ENTITY x \"a>b\"> ]", doctype->GetText());

    LXmlNode* comment = doc.FindChild(L"!--");
    ASSERT_NE(nullptr, comment);
    EXPECT_STREQ(L" note ", comment->GetText());
    EXPECT_EQ("<!-- note -->\r\n", Indented(*comment));

    LXmlNode* cdata = doc.FindChild(L"svg")->FindChild(L"![CDATA[");
    ASSERT_NE(nullptr, cdata);
    EXPECT_STREQ(L"a < b ]] >", cdata->GetText());
    EXPECT_EQ("<svg><![CDATA[a < b ]] >]]></svg>", Compact(*doc.FindChild(L"svg")));
}

TEST(XmlReader, KeepsTheFirstErrorAndWhatCouldBeRead)
{
    std::wstring deep;
    for (int i = 0; i <= kXmlMaxDepth; ++i)
        deep += L"<d>";
    struct Case {
        std::wstring source;
        const wchar_t* error;
    } cases[] = {
            {L"<a><b></a>",
             L"Ln 1, Col 11: Element <b> should be terminated with </b>, was with a. Check you have terminated your "
             L"element properly."},
            {L"<a>\n  <b>text", L"Ln 2, Col 10: (EOF) Element <b> should be terminated with </b>. Check you have "
                                L"terminated your element properly."},
            {L"</x>", L"Ln 1, Col 5: Misplaced </x> which does not match a <x>."},
            {L"<a>1 < 2</a>", L"Ln 1, Col 8: Misplaced < without name. Use &lt; instead of < if appropriate."},
            {L"<a b=\"1\"", L"Ln 1, Col 9: Tag <a> does not have a closing '>'"},
            {L"<a>fish & chips</a>",
             L"Ln 1, Col 10: Strings starting with an ampersand (&) must end with a semicolon (;). Either replace the "
             L"'&' with '&amp;' or add a ';' at the end of the control string."},
            {L"<!-- open", L"Ln 1, Col 10: (EOF) Element <!--> should be terminated with </!-->. Check you have "
                           L"terminated your element properly."},
            {deep, L"Ln 1, Col 772: Elements are nested too deeply."},
    };
    for (const Case& c : cases) {
        LXmlNode doc;
        wchar_t error[260];
        ParseGuardedXml(doc, c.source, error);
        EXPECT_STREQ(c.error, error) << c.source;
    }

    // The unclosed b stays inside a.
    LXmlNode doc;
    wchar_t error[260];
    ParseGuardedXml(doc, L"<a><b></a><c/>", error);
    LXmlNode* a = doc.FindChild(L"a");
    ASSERT_NE(nullptr, a);
    EXPECT_NE(nullptr, a->FindChild(L"b"));
    EXPECT_NE(nullptr, a->FindChild(L"c")) << "an error ends only its own element; a goes on";

    // A new parse clears the old error.
    doc.Parse(L"<ok/>", error);
    EXPECT_STREQ(L"", error);
}

TEST(XmlReader, TruncatedAndHostileInputEndsCleanly)
{
    std::wstring sample = L"<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"v\">]><r a=\"1&amp;\" b='2'>"
                          L"<!-- c --><![CDATA[<x>]]>t&#65;<e/>\r\n<f g=\"h\">i</f></r>";
    for (size_t n = 0; n <= sample.size(); ++n) {
        LXmlNode doc;
        wchar_t error[260];
        ParseGuardedXml(doc, sample.substr(0, n), error);
        Compact(doc);
    }
    // Far deeper than allowed: the reader gives up without exhausting the stack.
    std::wstring deep;
    for (int i = 0; i < 100000; ++i)
        deep += L"<d>";
    LXmlNode doc;
    wchar_t error[260];
    ParseGuardedXml(doc, deep, error);
    EXPECT_NE(nullptr, wcsstr(error, L"nested too deeply"));
    doc.Parse(nullptr, error);
    EXPECT_STREQ(L"", error);
}

TEST(XmlReader, WhitespaceFlagDecidesWhatTextStays)
{
    const wchar_t* source = L"<a>\n\t<b> x </b>\n\t<c>\t</c></a>";
    LXmlNode trimmed;
    wchar_t error[260];
    trimmed.Parse(source, error);
    LXmlNode* a = trimmed.FindChild(L"a");
    ASSERT_NE(nullptr, a);
    EXPECT_STREQ(L"b", a->firstChild->name) << "tab and line break runs disappear";
    EXPECT_STREQ(L" x ", a->FindChild(L"b")->GetText()) << "spaces stay";
    EXPECT_EQ(nullptr, a->FindChild(L"c")->firstChild);

    LXmlNode kept;
    kept.keepWhitespace = 1;
    kept.Parse(source, error);
    a = kept.FindChild(L"a");
    ASSERT_NE(nullptr, a->firstChild);
    EXPECT_STREQ(L"\n\t", a->firstChild->text);
    EXPECT_STREQ(L"\t", a->FindChild(L"c")->GetText());
}

TEST(XmlReader, StopRequestEndsTheParse)
{
    std::wstring big = L"<r>";
    for (int i = 0; i < 200; ++i)
        big += L"<item>some text</item>";
    big += L"</r>";
    LXmlNode doc;
    wchar_t error[260];
    StopAtFirstCheck task;
    EXPECT_FALSE(doc.Parse(big.c_str(), error, &task));
    EXPECT_EQ(1, task.m_checks);
    EXPECT_STREQ(L"", error);

    LNullTaskContext never;
    EXPECT_TRUE(doc.Parse(big.c_str(), error, &never));
}

TEST(XmlWriter, IndentsWithTabsAndWritesLineBreaksAsCrLf)
{
    LXmlNode doc;
    wchar_t error[260];
    doc.Parse(L"<a><b>one\ntwo\r\nthree</b><c>  \n </c><d x=\"q&quot;\">&lt;&amp;&gt;</d></a>", error);
    EXPECT_STREQ(L"", error);
    EXPECT_EQ("<a>\r\n\t<b>one\r\ntwo\r\nthree</b>\r\n\t<c/>\r\n\t<d x=\"q&quot;\">&lt;&amp;&gt;</d>\r\n</a>\r\n",
              Indented(doc));
    EXPECT_EQ("<a><b>one\ntwo\nthree</b><c>  \n </c><d x=\"q&quot;\">&lt;&amp;&gt;</d></a>", Compact(doc));
    // Level -1: no indentation, but closing tags still end their line.
    EXPECT_EQ("<a><b>one\r\ntwo\r\nthree</b>\r\n</a>\r\n", [&] {
        LXmlNode a;
        a.SetName(L"a");
        LXmlNode* b = new LXmlNode;
        b->SetName(L"b");
        b->SetText(L"one\ntwo\r\nthree");
        a.AppendChild(b);
        return Indented(a, -1);
    }());

    // Compact output reads back to the same tree.
    LXmlNode again;
    std::string compact = Compact(doc);
    again.Parse(std::wstring(compact.begin(), compact.end()).c_str(), error);
    EXPECT_EQ(compact, Compact(again));

    // UTF-8 out, names as they are.
    LXmlNode text;
    text.SetName(L"t\u00e9");
    text.SetAttribute(L"v", L"\u20ac");
    EXPECT_EQ("<t\xC3\xA9 v=\"\xE2\x82\xAC\"/>", Compact(text));
}

TEST(XmlTree, EditsWalksAndCopies)
{
    LXmlNode root;
    root.SetName(L"root");
    root.keepWhitespace = 0;
    for (const wchar_t* name : {L"item", L"other", L"item", L"item"}) {
        LXmlNode* child = new LXmlNode;
        child->SetName(name);
        root.AppendChild(child);
    }
    root.AppendText(L"tail");
    EXPECT_EQ(1, root.FindChild(L"")->keepWhitespace);
    int n = 0;
    LXmlChildIterator it;
    for (LXmlNode* item = root.FirstChildNamed(it, L"item"); item; item = it.NextNamed() ? it.current : nullptr) {
        item->SetAttributeFormat(L"n", L"%d-%s", n, L"x");
        ++n;
    }
    EXPECT_EQ(3, n);
    EXPECT_STREQ(L"2-x", root.firstChild->next->next->next->GetAttribute(L"n", nullptr));
    EXPECT_EQ(nullptr, root.FirstChildNamed(it, L"none"));
    EXPECT_FALSE(it.NextNamed());

    root.firstChild->SetAttribute(L"n", L"replaced");
    EXPECT_STREQ(L"replaced", root.firstChild->GetAttribute(L"n", nullptr));
    EXPECT_TRUE(root.HasNameOrText());

    LXmlNode copy;
    copy = root;
    EXPECT_EQ(Compact(root), Compact(copy));
    root.firstChild->SetName(L"changed");
    EXPECT_NE(Compact(root), Compact(copy)) << "the copy is deep";
    EXPECT_EQ(nullptr, copy.next);

    copy.SetText(L"only");
    EXPECT_STREQ(L"only", copy.GetText());
    EXPECT_EQ(nullptr, copy.firstChild->next);
    EXPECT_EQ(0, copy.firstChild->keepWhitespace);
    LXmlNode empty;
    EXPECT_STREQ(L"", empty.GetText());
    EXPECT_FALSE(empty.HasNameOrText());
}

TEST(XmlTree, ParsedNodesOfOneNameAreEditedApart)
{
    LXmlNode doc;
    wchar_t error[260];
    doc.Parse(L"<a x=\"1\" y=\"2\"/><a x=\"3\"/><a x=\"4\"></a>", error);
    ASSERT_STREQ(L"", error);
    LXmlNode* first = doc.firstChild;
    LXmlNode* second = first->next;
    LXmlNode* third = second->next;
    first->SetName(L"b");
    second->SetAttribute(L"x", L"5");
    third->SetAttribute(L"y", L"6");
    EXPECT_EQ("<b x=\"1\" y=\"2\"/><a x=\"5\"/><a x=\"4\" y=\"6\"/>", Compact(doc));

    LXmlNode copy;
    copy = doc;
    doc.Clear();
    EXPECT_EQ("<b x=\"1\" y=\"2\"/><a x=\"5\"/><a x=\"4\" y=\"6\"/>", Compact(copy));
}

// Short values of one spelling share one copy and stay apart when edited; each of many documents,
// parsed into nodes of an array, stacked or parsed into again, keeps its own arena until it is cleared.
TEST(XmlTree, SharedShortValuesAndArenasOfManyDocuments)
{
    LXmlNode doc;
    wchar_t error[260];
    doc.Parse(L"<a w=\"2.25\" v=\"a longer value\"/><a w=\"2.25\" v=\"a longer value\"/>", error);
    ASSERT_STREQ(L"", error);
    LXmlNode* first = doc.firstChild;
    LXmlNode* second = first->next;
    EXPECT_EQ(first->GetAttribute(L"w", nullptr), second->GetAttribute(L"w", nullptr));
    EXPECT_NE(first->GetAttribute(L"v", nullptr), second->GetAttribute(L"v", nullptr));
    second->SetAttribute(L"w", L"3");
    EXPECT_EQ("<a v=\"a longer value\" w=\"2.25\"/><a v=\"a longer value\" w=\"3\"/>", CompactDocument(doc));

    constexpr int kDocuments = 300;
    auto* docs = new LXmlNode[kDocuments];
    for (int i = 0; i < kDocuments; ++i) {
        const std::wstring text = L"<d n=\"" + std::to_wstring(i) + L"\">text " + std::to_wstring(i) + L"</d>";
        docs[i].Parse(text.c_str(), error);
    }
    for (int i = 0; i < kDocuments; i += 3)
        docs[i].Clear();
    for (int i = 1; i < kDocuments; i += 3)
        docs[i].Parse(L"<more/>", error);
    // A node of a parsed tree parsed into owns an arena of its own, freed with the tree.
    docs[2].firstChild->Parse(L"<inner/>", error);
    for (int i = 0; i < kDocuments; ++i) {
        const std::string n = std::to_string(i);
        const std::string expected = i % 3 == 0   ? ""
                                     : i % 3 == 1 ? "<d n=\"" + n + "\">text " + n + "</d><more/>"
                                     : i == 2     ? "<d n=\"2\">text 2<inner/></d>"
                                                  : "<d n=\"" + n + "\">text " + n + "</d>";
        EXPECT_EQ(expected, CompactDocument(docs[i])) << i;
    }
    delete[] docs;
}

TEST(XmlTextHelpers, SplitLinesAndWords)
{
    LString line;
    EXPECT_EQ(5, ReadLineToString(L"first\r\nsecond", line));
    EXPECT_STREQ(L"first", line.Text());
    LString written;
    {
        LStringWriter writer(written);
        EXPECT_EQ(3, AppendUntilLineBreak(L"abc\ndef", writer));
        written.characters[written.length] = 0;
    }
    EXPECT_STREQ(L"abc", written.Text());

    const wchar_t* cursor = L"word \t next";
    SkipWordAndSpaces(cursor);
    EXPECT_STREQ(L"next", cursor);
    ReadUntilChar(line, cursor, L'x');
    EXPECT_STREQ(L"ne", line.Text());
    EXPECT_STREQ(L"t", cursor);
    ReadUntilChar(line, cursor, L'z');
    EXPECT_STREQ(L"t", line.Text());
    EXPECT_STREQ(L"", cursor);
}

TEST(XmlLoad, ReadsFilesKeepingWhitespace)
{
    TempFile utf16(L"quorvel_xml_utf16.xml");
    LString content(L"<?xml version=\"1.0\"?>\r\n<r>\r\n\t<t>caf\u00e9</t>\r\n</r>");
    ASSERT_TRUE(WriteUnicodeTextFile(utf16.m_path.c_str(), content));
    LXmlNode doc;
    wchar_t error[260] = L"old";
    EXPECT_EQ(0, doc.LoadFromFile(utf16.m_path.c_str(), error));
    EXPECT_STREQ(L"", error);
    EXPECT_EQ(1, doc.keepWhitespace);
    LXmlNode* r = doc.FindChild(L"r");
    ASSERT_NE(nullptr, r);
    EXPECT_STREQ(L"\n\t", r->firstChild->text) << "indentation stays as text";
    EXPECT_STREQ(L"caf\u00e9", r->FindChild(L"t")->GetText());

    // UTF-8 without a mark; a syntax error leaves the result 0 and the message in the buffer.
    TempFile utf8(L"quorvel_xml_utf8.xml");
    ASSERT_TRUE(WriteTextFileA(utf8.m_path.c_str(), "<a>\xE2\x82\xAC</b>"));
    EXPECT_EQ(0, doc.LoadFromFile(utf8.m_path.c_str(), error));
    EXPECT_STREQ(L"\u20ac", doc.FindChild(L"a")->GetText());
    EXPECT_NE(nullptr, wcsstr(error, L"was with b"));

    StopAtFirstCheck stop;
    EXPECT_EQ(1, doc.LoadFromFile(utf8.m_path.c_str(), error, &stop));

    // Saved back: every child of the document without indentation, closing tags ending their line.
    LXmlNode saved;
    saved.Parse(L"<?xml version=\"1.0\"?><r a=\"&quot;\"><t>x</t></r>", error);
    TempFile out(L"quorvel_xml_saved.xml");
    HANDLE file = CreateFileW(out.m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    EXPECT_TRUE(saved.SaveChildren(file));
    CloseHandle(file);
    LByteString bytes;
    ASSERT_TRUE(ReadFileToByteString(out.m_path.c_str(), bytes));
    EXPECT_STREQ("<?xml version=\"1.0\"?><r a=\"&quot;\"><t>x</t>\r\n</r>\r\n", bytes.Text());

    TempFile missing(L"quorvel_xml_missing.xml");
    EXPECT_EQ(2, doc.LoadFromFile(missing.m_path.c_str(), error));
    EXPECT_EQ(L"File does not exist: " + missing.m_path, std::wstring(error));
    EXPECT_EQ(nullptr, doc.firstChild);
}
