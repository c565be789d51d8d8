// Renders page 1 of every PDF file in the text interop script's folder at 150 dots per inch (one PPM
// file each) and writes the text the interpreter hands a collecting device (one UTF-8 file each, lines
// and word gaps taken from the glyph positions), for the script to compare with pdftoppm and pdftotext.
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "pdf/fonts/PdfFreeType.h"
#include "pdf/render/PdfContentInterpreter.h"
#include "pdf/render/PdfPageRender.h"
#include "pdf/tests/PageImagePpm.h"
#include "pdf/tests/PdfTestComponents.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Joins the glyphs into lines and words by where they stand in user space: a new line where the
// baseline moves by more than a third of the size, a blank where a gap exceeds a sixth of it.
class TextLayoutCollector : public PdfOutputDevice {
public:
    TextLayoutCollector() { acceptsType3Fonts = true; }

    bool DrawGlyphs(const PdfGlyphRecord* glyphs, size_t count) override
    {
        const PdfGraphicsState& gs = State();
        const LMatrix4D toUser = PdfMultiply(gs.textMatrix, gs.ctm);
        const double size = std::fabs(gs.fontSize) * std::hypot(toUser.m[4], toUser.m[5]);
        for (size_t i = 0; i < count; ++i) {
            const PdfGlyphRecord& glyph = glyphs[i];
            double x0, y0, x1, y1;
            Map(toUser, glyph.x, gs.rise, x0, y0);
            Map(toUser, glyph.x + glyph.width * gs.fontSize * gs.horizontalScale, gs.rise, x1, y1);
            if (!text.empty()) {
                if (std::fabs(y0 - m_lastY) > size / 3)
                    text += L"\n";
                else if (x0 - m_lastX > size / 6)
                    text += L" ";
            }
            text += glyph.text;
            m_lastX = x1;
            m_lastY = y0;
        }
        return true;
    }

    std::wstring text;

private:
    static void Map(const LMatrix4D& m, double x, double y, double& outX, double& outY)
    {
        outX = x * m.m[0] + y * m.m[4] + m.m[12];
        outY = x * m.m[1] + y * m.m[5] + m.m[13];
    }
    double m_lastX = 0;
    double m_lastY = 0;
};

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int bytes =
            WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], bytes, nullptr, nullptr);
    return out;
}

} // namespace

TEST(PdfTextInterop, WritesTextAndPagesForPeers)
{
    const char* folder = std::getenv("QUORVEL_PDF_TEXT_INTEROP_DIR");
    if (!folder || !folder[0])
        GTEST_SKIP() << "QUORVEL_PDF_TEXT_INTEROP_DIR is not set";
    InstallPdfTestComponents();
    ASSERT_TRUE(RegisterBuiltComponent(kFreeTypeComponent, QUORVEL_FREETYPE_FILE));
    ReloadFreeTypeForTesting();
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(folder) + "\\*.pdf").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    int written = 0;
    do {
        const std::string name = found.cFileName;
        const std::string stem = name.substr(0, name.size() - 4);
        const std::wstring path =
                std::wstring(folder, folder + std::strlen(folder)) + L"\\" + std::wstring(name.begin(), name.end());
        LNullTaskContext task;
        LPDFDocument document;
        ASSERT_EQ(0, document.Open(task, path.c_str(), 0, L"")) << name;
        PdfResourceCache cache(document.File());
        PdfPageRenderRequest request;
        request.document = &document;
        request.cache = &cache;
        request.firstPage = request.lastPage = 1;
        request.xResolution = request.yResolution = 150;
        ASSERT_EQ(0, RenderPdfPage(task, request)) << name;
        ASSERT_EQ(1u, request.pages.size());
        ASSERT_TRUE(WritePageImagePpm(*request.pages[0], std::string(folder) + "\\" + stem + "-150.ppm"));

        PdfLoadedPage page(&cache);
        ASSERT_EQ(0, LoadPdfPage(document, 1, task, page)) << name;
        std::string content;
        ASSERT_EQ(0, page.content->JoinedContents(content)) << name;
        TextLayoutCollector collector;
        PdfContentInterpreter interpreter(collector, &page.resources);
        ASSERT_EQ(0, interpreter.Run(reinterpret_cast<const uint8_t*>(content.data()), content.size(), &task)) << name;
        std::ofstream text(std::string(folder) + "\\" + stem + ".txt", std::ios::binary);
        text << Utf8(collector.text) << "\n";
        ++written;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    EXPECT_GT(written, 0);
}
