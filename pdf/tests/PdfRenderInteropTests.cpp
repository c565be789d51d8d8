// Renders page 1 of every PDF file in the interop script's folder at 72 and 150 dots per inch through
// the page renderer, one PPM file per file and resolution, for the script to compare with pdftoppm.
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "pdf/render/PdfPageRender.h"
#include "pdf/tests/PageImagePpm.h"
#include "pdf/tests/PdfTestComponents.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {} // namespace

TEST(PdfRenderInterop, RendersTheFolderPagesForPeers)
{
    const char* folder = std::getenv("QUORVEL_PDF_RENDER_INTEROP_DIR");
    if (!folder || !folder[0])
        GTEST_SKIP() << "QUORVEL_PDF_RENDER_INTEROP_DIR is not set";
    InstallPdfTestComponents();
    ASSERT_TRUE(RegisterBuiltComponent(L"libjpeg", QUORVEL_LIBJPEG_FILE));
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(folder) + "\\*.pdf").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    int written = 0;
    do {
        const std::string name = found.cFileName;
        const std::wstring path =
                std::wstring(folder, folder + std::strlen(folder)) + L"\\" + std::wstring(name.begin(), name.end());
        LNullTaskContext task;
        LPDFDocument document;
        ASSERT_EQ(0, document.Open(task, path.c_str(), 0, L"")) << name;
        PdfResourceCache cache(document.File());
        for (int dpi : {72, 150}) {
            PdfPageRenderRequest request;
            request.document = &document;
            request.cache = &cache;
            request.firstPage = request.lastPage = 1;
            request.xResolution = request.yResolution = dpi;
            ASSERT_EQ(0, RenderPdfPage(task, request)) << name << " at " << dpi;
            ASSERT_EQ(1u, request.pages.size());
            const std::string stem = name.substr(0, name.size() - 4);
            ASSERT_TRUE(WritePageImagePpm(*request.pages[0],
                                          std::string(folder) + "\\" + stem + "-" + std::to_string(dpi) + ".ppm"));
            ++written;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    EXPECT_GT(written, 0);
}
