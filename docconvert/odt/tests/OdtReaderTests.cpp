// The .odt reader on small packages built entry by entry: styles read before the content whatever the
// listing, style inheritance into tokens, blanks, lists that continue an earlier one, and frames.
#include "codecs/archives/ZipArchives.h"
#include "docconvert/odt/OdtReader.h"
#include "docconvert/tests/StoredZip.h"
#include "docconvert/tests/TokenDump.h"
#include "docconvert/tests/ZipComponentTest.h"

#include <gtest/gtest.h>

using docconvert_tests::BuildStoredZip;
using docconvert_tests::DumpTokens;
using docconvert_tests::StoredZipEntry;

namespace {

const char kOdtTestNamespaces[] =
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:xml=\"http://www.w3.org/XML/1998/namespace\"";

std::string OdtContent(const std::string& styles, const std::string& body)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content ") + kOdtTestNamespaces +
           "><office:automatic-styles>" + styles + "</office:automatic-styles><office:body><office:text>" + body +
           "</office:text></office:body></office:document-content>";
}

class OdtReading : public ZipComponentTest {
protected:
    // Reads a package of the content part (listed first) and the further entries.
    void Read(const std::string& content, std::vector<StoredZipEntry> more = {}, const wchar_t* output = L".txt")
    {
        more.insert(more.begin(), {"content.xml", content});
        const std::wstring path = WriteScratchFile(L"in.odt", BuildStoredZip(more));
        m_document = std::make_unique<ConvertedDocument>();
        EXPECT_TRUE(ReadOdtDocument(path.c_str(), *m_document, output, nullptr));
    }
    std::vector<std::string> Tokens() const { return DumpTokens(*m_document); }

    std::unique_ptr<ConvertedDocument> m_document;
};

using OdtLines = std::vector<std::string>;

} // namespace

TEST_F(OdtReading, StylesFirstThenTheirTokens)
{
    // The styles part, listed after the content, defines the parent of the content's automatic style.
    const std::string styles = std::string("<?xml version=\"1.0\"?><office:document-styles ") + kOdtTestNamespaces +
                               "><office:styles><style:style style:name=\"Standard\" style:family=\"paragraph\"/>"
                               "<style:style style:name=\"Body\" style:family=\"paragraph\" "
                               "style:parent-style-name=\"Standard\"><style:text-properties fo:font-weight=\"bold\"/>"
                               "</style:style></office:styles></office:document-styles>";
    const std::string content =
            OdtContent("<style:style style:name=\"P1\" style:family=\"paragraph\" style:parent-style-name=\"Body\">"
                       "<style:paragraph-properties fo:line-height=\"150%\" fo:margin-left=\"2.2in\"/></style:style>",
                       "<text:p text:style-name=\"P1\">a<text:s text:c=\"3\"/>b<text:s/>c</text:p>");
    Read(content, {{"styles.xml", styles}});
    EXPECT_EQ(OdtLines({"AlignLeft", "SpaceAfter:150", "LeftIndent:3", "ShadingOff", "FontOn:Times New Roman",
                        "FontSizeOn:24", "BoldOn", "TextColorOn:000000", "Text:a", "Text:   ", "Text:b",
                        "Text: ", "Text:c"}),
              Tokens());

    Read(content, {{"styles.xml", styles}}, L".rtf");
    EXPECT_EQ("SpaceAfter:1", Tokens()[1]) << "line heights as lines for RTF and PDF";
}

TEST_F(OdtReading, StyleAncestryEndsOnACycle)
{
    const std::string content =
            OdtContent("<style:style style:name=\"A\" style:family=\"paragraph\" style:parent-style-name=\"B\">"
                       "<style:text-properties fo:color=\"#112233\"/></style:style>"
                       "<style:style style:name=\"B\" style:family=\"paragraph\" style:parent-style-name=\"A\"/>"
                       "<style:style style:name=\"A\" style:family=\"paragraph\" style:parent-style-name=\"B\"/>",
                       "<text:p text:style-name=\"A\">x</text:p><text:p text:style-name=\"A\">y</text:p>");
    Read(content);
    const OdtLines tokens = Tokens();
    EXPECT_NE(tokens.end(), std::find(tokens.begin(), tokens.end(), "Text:x"));
    EXPECT_NE(tokens.end(), std::find(tokens.begin(), tokens.end(), "Text:y"));
    EXPECT_NE(tokens.end(), std::find(tokens.begin(), tokens.end(), "ParagraphEnd")) << "the second paragraph";
}

TEST_F(OdtReading, ContinuedListStartsAfterTheEarlierItems)
{
    const std::string listStyle = "<text:list-style style:name=\"L1\"><text:list-level-style-number text:level=\"1\" "
                                  "style:num-suffix=\".\" style:num-format=\"1\"/></text:list-style>";
    const std::string items = "<text:list-item><text:p>one</text:p></text:list-item>"
                              "<text:list-item><text:p>two</text:p></text:list-item>"
                              "<text:list-item><text:p>three</text:p></text:list-item>";
    Read(OdtContent(listStyle, "<text:list xml:id=\"list0\" text:style-name=\"L1\">" + items +
                                       "</text:list><text:p>between</text:p>"
                                       "<text:list xml:id=\"list1\" text:continue-list=\"list0\" "
                                       "text:style-name=\"L1\"><text:list-item><text:p>four</text:p></text:list-item>"
                                       "</text:list>"));
    std::vector<std::pair<int, std::wstring>> starts;
    for (const DocToken* t = m_document->tokens; t; t = t->next)
        if (const auto* level = dynamic_cast<const ListLevelPayload*>(t->payload))
            starts.emplace_back(level->def.start, level->def.text);
    EXPECT_EQ((std::vector<std::pair<int, std::wstring>>{{1, L"%1."}, {4, L"%1."}}), starts);
    const OdtLines tokens = Tokens();
    EXPECT_EQ(2, std::count(tokens.begin(), tokens.end(), "ListBegin"));
    EXPECT_EQ(4, std::count(tokens.begin(), tokens.end(), "ListItem"));
}

TEST_F(OdtReading, FramesTakeTheirNumbersAsInchesAndStayInThePackage)
{
    const std::string body = "<text:p><draw:frame svg:width=\"4cm\" svg:height=\"3cm\"><draw:image "
                             "xlink:href=\"Pictures/a.png\"/></draw:frame>"
                             "<draw:frame svg:width=\"1in\" svg:height=\"1in\"><draw:image "
                             "xlink:href=\"Pictures/b.jpeg\"/></draw:frame>"
                             "<draw:frame svg:width=\"1in\" svg:height=\"1in\"><draw:image "
                             "xlink:href=\"../../secret.png\"/></draw:frame></text:p>";
    WriteScratchFile(L"secret.png", "\x89PNG");
    Read(OdtContent("", body), {{"Pictures/a.png", "\x89PNG"}, {"Pictures/b.jpeg", "\xFF\xD8\xFF\xD9"}});
    std::vector<std::string> pictures;
    for (const DocToken* t = m_document->tokens; t; t = t->next)
        if (const auto* picture = dynamic_cast<const PicturePayload*>(t->payload)) {
            char text[64];
            snprintf(text, sizeof(text), "%g x %g %ls %u", picture->width, picture->height, picture->fileType,
                     picture->byteCount);
            pictures.push_back(text);
        }
    EXPECT_EQ(std::vector<std::string>({"4 x 3 png 4", "1 x 1 jpg 4"}), pictures);
}
