// Times LPDFDocument::Open and the listing of every page's boxes on the inputs that
// bench/pdf-open-bench.sh makes, beside pdfinfo's and qpdf --show-npages' figures on the same files:
//   pdf_open_bench.exe <folder> <pages: pdfinfo ms> <pages: qpdf ms> <objects: pdfinfo ms> <objects: qpdf ms>
// <folder> holds pages.pdf (2,000 pages by Ghostscript) and objects.pdf (100,000 objects by qpdf).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchHarness.h"
#include "foundation/threads/LNullTaskContext.h"
#include "pdf/PdfDocument.h"
#include "testsupport/BuiltZlibLookup.h"

namespace {

void PrintPair(const char* name, double ours, double peer, const char* peerName)
{
    std::printf("%-26s ours %8.1f ms   %-20s %8.1f ms   ratio %.2f\n", name, ours, peerName, peer,
                peer > 0 ? ours / peer : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::printf("usage: pdf_open_bench <folder> <ms> <ms> <ms> <ms> (run bench/pdf-open-bench.sh)\n");
        return 2;
    }
    InstallBuiltZlibLookup();
    const std::wstring folder(argv[1], argv[1] + std::strlen(argv[1]));
    const char* names[2] = {"pages.pdf", "objects.pdf"};
    for (int f = 0; f < 2; ++f) {
        const std::wstring path = folder + L"\\" + std::wstring(names[f], names[f] + std::strlen(names[f]));
        int32_t pages = 0;
        double area = 0;
        int result = -1;
        const double ms = bench::BestMs(3, [&] {
            LNullTaskContext task;
            LPDFDocument document;
            result = document.Open(task, path.c_str(), 4, L"");
            pages = document.PageCount();
            area = 0;
            for (int32_t i = 0; i < pages; ++i) {
                PdfPageGeometry geometry;
                ReadPageGeometry(geometry, document.Page(i));
                const PdfRect& box = geometry.VisibleBox();
                area += (box.right - box.left) * (box.top - box.bottom);
            }
        });
        std::printf("%s: result %d, %d pages, total area %.0f\n", names[f], result, pages, area);
        PrintPair(names[f], ms, std::atof(argv[2 + 2 * f]), "pdfinfo -box");
        PrintPair(names[f], ms, std::atof(argv[3 + 2 * f]), "qpdf --show-npages");
    }
    return 0;
}
