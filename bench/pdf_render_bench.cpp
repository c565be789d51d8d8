// Page rendering at 150 dots per inch into memory: a cairo page of 10,000 filled and stroked paths, a
// page holding one 6000 x 4000 JPEG, a page of shadings and a tiling pattern, a LibreOffice page of 5,000
// words and a ps2pdf page of text, each beside the times of pdftoppm and Ghostscript on the same page
// (measured by bench/pdf-render-bench.sh).
#include "bench/BenchHarness.h"
#include "pdf/fonts/PdfFreeType.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "pdf/render/PdfPageRender.h"
#include "testsupport/BuiltComponents.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double TimePage(const std::string& path, int& width, int& height)
{
    LNullTaskContext task;
    LPDFDocument document;
    const std::wstring wide(path.begin(), path.end());
    if (document.Open(task, wide.c_str(), 0, L"") != 0)
        return -1;
    PdfResourceCache cache(document.File());
    int result = -1;
    const double ms = bench::BestMs(3, [&] {
        PdfPageRenderRequest request;
        request.document = &document;
        request.cache = &cache;
        request.firstPage = request.lastPage = 1;
        request.xResolution = request.yResolution = 150;
        result = RenderPdfPage(task, request);
        if (result == 0 && !request.pages.empty()) {
            width = request.pages[0]->format.width;
            height = request.pages[0]->format.height;
        }
    });
    return result == 0 ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    constexpr int kPages = 5;
    if (argc < 2 + 2 * kPages) {
        std::printf("usage: pdf_render_bench <folder> <pdftoppm ms> <gs ms> x 5 (run bench/pdf-render-bench.sh)\n");
        return 2;
    }
    RegisterBuiltComponent(L"zlib1v3", QUORVEL_ZLIB_FILE);
    RegisterBuiltComponent(L"libjpeg", QUORVEL_LIBJPEG_FILE);
    RegisterBuiltComponent(kFreeTypeComponent, QUORVEL_FREETYPE_FILE);
    const char* names[kPages] = {"paths", "jpeg", "shadings", "columns", "text"};
    const char* labels[kPages] = {"10,000 filled and stroked paths", "6000 x 4000 JPEG page", "shadings and a pattern",
                                  "5,000 words (LibreOffice)", "60 lines of CFF text (ps2pdf)"};
    for (int i = 0; i < kPages; ++i) {
        int width = 0, height = 0;
        const double ms = TimePage(std::string(argv[1]) + "\\" + names[i] + ".pdf", width, height);
        std::printf("%-34s %5d x %-5d ours %9.1f ms", labels[i], width, height, ms);
        const double poppler = std::atof(argv[2 + 2 * i]);
        const double gs = std::atof(argv[3 + 2 * i]);
        std::printf("  pdftoppm %9.1f ms (pdftoppm / ours %.2f)", poppler, ms > 0 ? poppler / ms : 0.0);
        bench::EndLineWithPeer("gs", gs, ms);
    }
    return 0;
}
