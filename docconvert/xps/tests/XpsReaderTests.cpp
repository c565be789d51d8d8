// The XPS reader on small packages built entry by entry: reading order, line breaks from vertical gaps,
// sizes from the em size and the render transform, embedded and obfuscated fonts, page breaks, paths that
// would leave the package, and the temporary folder removed on every path.
#include "codecs/archives/ZipArchives.h"
#include "docconvert/tests/ConverterTempFolders.h"
#include "docconvert/tests/StoredZip.h"
#include "docconvert/tests/TokenDump.h"
#include "docconvert/tests/ZipComponentTest.h"
#include "docconvert/xps/XpsReader.h"
#include "foundation/files/TempNames.h"
#include "testsupport/TrueTypeTestFont.h"

#include <gtest/gtest.h>

#include <set>

using docconvert_tests::BuildStoredZip;
using docconvert_tests::DumpTokens;
using docconvert_tests::StoredZipEntry;

namespace {

using XpsLines = std::vector<std::string>;

const char kXpsGuidName[] = "0123456789abcdef0123456789ABCDEF";

std::string XpsGlyphs(double x, double y, double em, const std::string& text, const std::string& more = "")
{
    char head[160];
    snprintf(head, sizeof(head), "<Glyphs OriginX=\"%g\" OriginY=\"%g\" FontRenderingEmSize=\"%g\" ", x, y, em);
    return head + more + " UnicodeString=\"" + text + "\"/>";
}

std::string XpsPage(const std::string& runs)
{
    return "<FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\" Width=\"816\" Height=\"1056\"><Canvas>" +
           runs + "</Canvas></FixedPage>";
}

std::string XpsFontBytes()
{
    const test_fonts::Bytes font = test_fonts::MakeTestFont(4).Build();
    return std::string(font.begin(), font.end());
}

// The font obfuscated with the key its GUID name gives.
std::string XpsObfuscated(std::string font)
{
    uint8_t key[16];
    EXPECT_TRUE(XpsFontKeyFromName(L"0123456789abcdef0123456789ABCDEF", key));
    for (int i = 0; i < 32; ++i)
        font[size_t(i)] = char(uint8_t(font[size_t(i)]) ^ key[15 - i % 16]);
    return font;
}

class XpsReading : public ZipComponentTest {
protected:
    // Reads a package of a fixed document listing the pages, the pages and the further entries; the
    // reader's result in ok.
    XpsLines Read(const std::vector<std::string>& pages, std::vector<StoredZipEntry> more = {}, bool* ok = nullptr)
    {
        std::string fdoc = "<FixedDocument xmlns=\"http://schemas.microsoft.com/xps/2005/06\">";
        for (size_t i = 0; i < pages.size(); ++i) {
            const std::string name = "Pages/" + std::to_string(i + 1) + ".fpage";
            fdoc += "<PageContent Source=\"" + name + "\"/>";
            more.push_back({"Documents/1/" + name, pages[i]});
        }
        fdoc += "</FixedDocument>";
        more.insert(more.begin(), {"Documents/1/FixedDoc.fdoc", fdoc});
        const std::wstring path = WriteScratchFile(L"in.xps", BuildStoredZip(more));
        ConvertedDocument document;
        const bool read = ReadXpsDocument(path.c_str(), document, nullptr);
        if (ok)
            *ok = read;
        else
            EXPECT_TRUE(read);
        return DumpTokens(document);
    }
};

} // namespace

TEST_F(XpsReading, ReadingOrderLineBreaksAndSizes)
{
    // Stored bottom-up; 130 lies more than one em (12) below 100: two line heights of 13.2 fit.
    EXPECT_EQ(Read({XpsPage(XpsGlyphs(96, 130, 12, "lower") + XpsGlyphs(96, 100, 12, "upper") +
                            XpsGlyphs(300, 100, 12, "right"))}),
              (XpsLines{"FontSizeOn:24", "Text:upper", "FontSizeOn:24", "Text:right", "FontSizeOn:24", "LineBreak",
                        "LineBreak", "Text:lower", "PageBreak"}));
    EXPECT_EQ(Read({XpsPage(XpsGlyphs(0, 100, 0, "gone") +
                            XpsGlyphs(0, 200, 10, "{}big", "RenderTransform=\"2,0,0,2,50,80\"") +
                            XpsGlyphs(0, 215, 10, "flat", "RenderTransform=\"1,0,0,0,0,0\"") +
                            XpsGlyphs(0, 230, 10, "short", "RenderTransform=\"2,0,0,2\"")),
                    XpsPage(XpsGlyphs(0, 50, 10, "next"))}),
              (XpsLines{"FontSizeOn:40", "Text:big", "FontSizeOn:20", "LineBreak", "Text:flat", "FontSizeOn:20",
                        "LineBreak", "Text:short", "PageBreak", "FontSizeOn:20", "Text:next", "PageBreak"}));
}

TEST_F(XpsReading, EmbeddedFontsInsideThePackageOnly)
{
    const std::string font = XpsFontBytes();
    const std::vector<StoredZipEntry> fonts = {
            {"Resources/plain.ttf", font},
            {std::string("Resources/") + kXpsGuidName + ".odttf", XpsObfuscated(font)},
            {"Resources/notaguid.odttf", XpsObfuscated(font)},
            {std::string("Resources/") + kXpsGuidName + "-short.odttf", "tiny"},
            {"Resources/plain.otf", font}};
    const struct {
        const char* name;
        std::string uri;
        bool font;
    } cases[] = {
            {"plain", "/Resources/plain.ttf", true},
            {"relative to the page", "../../../Resources/plain.ttf", true},
            {"obfuscated with a GUID name", std::string("/Resources/") + kXpsGuidName + ".odttf", true},
            {"obfuscated without a GUID name", "/Resources/notaguid.odttf", false},
            {"obfuscated under 32 bytes", std::string("/Resources/") + kXpsGuidName + "-short.odttf", false},
            {"other extension", "/Resources/plain.otf", false},
            {"outside the package", "../../../../x.ttf", false},
            {"drive path", "C:\\x.ttf", false},
    };
    for (const auto& c : cases) {
        const XpsLines tokens = Read({XpsPage(XpsGlyphs(0, 10, 6, "t", "FontUri=\"" + c.uri + "\""))}, fonts);
        const XpsLines expected = c.font ? XpsLines{"FontOn:Test Face", "FontSizeOn:12", "Text:t", "PageBreak"}
                                         : XpsLines{"FontSizeOn:12", "Text:t", "PageBreak"};
        EXPECT_EQ(tokens, expected) << c.name;
    }
}

TEST_F(XpsReading, FailuresLeaveNoTemporaryFolder)
{
    const std::set<std::wstring> before = docconvert_tests::ConverterTempFolders();
    bool ok = true;
    Read({"<FixedPage><Glyphs"}, {}, &ok);
    EXPECT_FALSE(ok) << "a page that cannot be read";
    const std::wstring noDocument = WriteScratchFile(L"none.xps", BuildStoredZip({{"a.txt", "x"}}));
    ConvertedDocument document;
    EXPECT_FALSE(ReadXpsDocument(noDocument.c_str(), document, nullptr));
    const std::wstring notZip = WriteScratchFile(L"bad.xps", "not a zip");
    EXPECT_FALSE(ReadXpsDocument(notZip.c_str(), document, nullptr));
    Read({XpsPage(XpsGlyphs(0, 10, 6, "t"))});
    EXPECT_EQ(docconvert_tests::ConverterTempFolders(), before);
}

TEST_F(XpsReading, PagesOutsideThePackageAreSkipped)
{
    // The package is unpacked into a folder beside this test's scratch folder in the temp folder: a
    // Source that climbs out of the package could name a page lying in the scratch folder.
    const std::wstring outside = WriteScratchFile(L"outside.fpage", XpsPage(XpsGlyphs(0, 10, 6, "secret")));
    std::wstring scratch = m_folder;
    while (!scratch.empty() && scratch.back() == L'\\')
        scratch.pop_back();
    const std::string scratchName = docconvert_tests::Narrow(scratch.substr(scratch.rfind(L'\\') + 1).c_str());
    const std::string fdoc = "<FixedDocument xmlns=\"http://schemas.microsoft.com/xps/2005/06\">"
                             "<PageContent Source=\"../../../" +
                             scratchName +
                             "/outside.fpage\"/>"
                             "<PageContent Source=\"" +
                             docconvert_tests::Narrow(outside.c_str()) +
                             "\"/>"
                             "<PageContent Source=\"/Documents/1/Pages/1.fpage\"/></FixedDocument>";
    const std::wstring path = WriteScratchFile(
            L"climb.xps", BuildStoredZip({{"Documents/1/FixedDoc.fdoc", fdoc},
                                          {"Documents/1/Pages/1.fpage", XpsPage(XpsGlyphs(0, 10, 6, "inside"))}}));
    ConvertedDocument document;
    EXPECT_TRUE(ReadXpsDocument(path.c_str(), document, nullptr));
    EXPECT_EQ(DumpTokens(document), (XpsLines{"FontSizeOn:12", "Text:inside", "PageBreak"}));
}

TEST(XpsFonts, KeysFromNames)
{
    uint8_t key[16];
    EXPECT_TRUE(XpsFontKeyFromName(L"0123456789abcdef0123456789ABCDEF", key));
    EXPECT_EQ(key[0], 0x01);
    EXPECT_EQ(key[15], 0xEF);
    EXPECT_TRUE(XpsFontKeyFromName(L"01234567-89ab-cdef-0123-456789ABCDEFtail", key));
    EXPECT_EQ(key[4], 0x89);
    EXPECT_FALSE(XpsFontKeyFromName(L"0123456789abcdef0123456789ABCDE", key));
    EXPECT_FALSE(XpsFontKeyFromName(L"0-123456789abcdef0123456789ABCDEF", key));
    EXPECT_FALSE(XpsFontKeyFromName(L"font", key));
    uint8_t shortData[8] = {};
    EXPECT_FALSE(DeobfuscateXpsFont(shortData, sizeof(shortData), key));
}
