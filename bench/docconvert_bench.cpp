// Document conversion of a generated 2,000-page RTF (20,000 paragraphs, 5,000 list items) to text and
// the text back to RTF through ConvertDocument, best of three, beside LibreOffice's figures for the same
// file (measured natively by bench/docconvert-bench.sh, less its start-up); then the same on ten times
// the input, to show how the time grows.
// When the folder also holds big.doc and big10.doc (LibreOffice's .doc of the same pages), their .doc ->
// .txt time is shown beside LibreOffice's and antiword's. When it holds big.docx (LibreOffice's .docx of
// the same pages) and big.odt (LibreOffice's .odt of that .docx), .docx -> .odt, .odt -> .docx and .docx ->
// .txt are shown beside LibreOffice's, with the unpacking and packing of those packages timed apart.
// With two more figures, .doc -> .odt and .rtf -> .pdf are shown beside LibreOffice's as well.
//   docconvert_bench.exe <folder holding big.rtf and big10.rtf> <soffice rtf->txt ms> <soffice txt->rtf ms>
//                        [<soffice doc->txt ms> <antiword doc->txt ms>
//                         [<soffice docx->odt ms> <soffice odt->docx ms> <soffice docx->txt ms>
//                          [<soffice doc->odt ms> <soffice rtf->pdf ms>]]]
//   docconvert_bench.exe --html <folder holding big.html, big10.html, big.xps and big10.xps>
//                        <soffice html->txt ms> <w3m html->txt ms> <xpstopdf+pdftotext xps->txt ms>
//                        .html -> .txt (2,000 pages with 200 class rules) and .xps -> .txt (500 pages) beside the
//                        peers' figures of bench/html-bench.sh, then ten times each input
//   docconvert_bench.exe --xps-phases <input .xps>
//                        times unpacking the package, listing and deleting its folder, and the whole reader
//   docconvert_bench.exe --phases <input .doc or .rtf> <output .odt or .pdf>
//                        times one file read into tokens and those tokens written, apart, then the whole
//                        conversion, best of three each
#include "BenchHarness.h"
#include "codecs/archives/ZipArchives.h"
#include "docconvert/ConvertDocument.h"
#include "docconvert/DocumentPdfWriter.h"
#include "docconvert/DocumentModel.h"
#include "docconvert/PlainText.h"
#include "docconvert/RtfReader.h"
#include "docconvert/docx/DocxReader.h"
#include "docconvert/odt/OdtWriter.h"
#include "docconvert/package/PackageParts.h"
#include "docconvert/package/ZipPackage.h"
#include "docconvert/word97/WordReader.h"
#include "docconvert/xps/XpsReader.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/BuiltComponents.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

std::wstring Widen(const char* text)
{
    std::wstring out;
    for (; *text; ++text)
        out += wchar_t(uint8_t(*text));
    return out;
}

bool Convert(const std::wstring& input, const std::wstring& output)
{
    DeleteFileW(output.c_str());
    ConversionRequest* request = ConversionRequest::Create(input.c_str(), output.c_str());
    if (!request)
        return false;
    request->AddRef();
    LNullTaskContext task;
    int result = 2;
    ConvertDocument(&result, &task, request);
    request->Release();
    return result == 0;
}

// Best of three of input -> .txt and of that text -> .rtf, in milliseconds.
bool TimeBothWays(const std::wstring& folder, const wchar_t* name, double& toText, double& toRtf)
{
    const std::wstring input = folder + L"\\" + name + L".rtf";
    const std::wstring text = folder + L"\\" + name + L"-out.txt";
    const std::wstring rtf = folder + L"\\" + name + L"-out.rtf";
    bool ok = true;
    toText = bench::BestMs(3, [&] { ok = Convert(input, text) && ok; });
    toRtf = bench::BestMs(3, [&] { ok = Convert(text, rtf) && ok; });
    return ok;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void PrintBesidePeer(const char* name, double ours, double peer)
{
    std::printf("  %-15s ours %8.1f ms   soffice %8.1f ms   ours/soffice %.3f\n", name, ours, peer,
                peer > 0 ? ours / peer : 0.0);
}

// Best of three unpackings of the package into a fresh folder, then best of three packings of that
// folder into a new package (firstEntry stored first, as the writer does), in milliseconds.
bool TimeUnpackAndPack(const std::wstring& package, const std::wstring& folder, const std::wstring& repacked,
                       const wchar_t* firstEntry, double& unpackMs, double& packMs)
{
    bool ok = true;
    unpackMs = bench::BestMs(
            3,
            [&] {
                DeleteFolderTree(folder.c_str());
                CreateFolderTree(folder.c_str());
            },
            [&] { ok = UnpackPackage(package.c_str(), folder.c_str(), nullptr) == 0 && ok; });
    packMs = bench::BestMs(
            3, [&] { DeleteFileW(repacked.c_str()); },
            [&] { ok = PackFolder(folder.c_str(), repacked.c_str(), nullptr, firstEntry) == 0 && ok; });
    DeleteFolderTree(folder.c_str());
    return ok;
}

// Where the .docx -> .odt time goes: reading the .docx into tokens (unpacking included) and writing the
// tokens as an .odt (packing included), best of three each.
bool TimeDocxToOdtPhases(const std::wstring& folder)
{
    const std::wstring docx = folder + L"\\big.docx";
    const std::wstring odt = folder + L"\\phases-out.odt";
    bool ok = true;
    const double readMs = bench::BestMs(3, [&] {
        ConvertedDocument document;
        ok = ReadDocxDocument(docx.c_str(), document, L".odt", nullptr) && ok;
    });
    ConvertedDocument document;
    ok = ReadDocxDocument(docx.c_str(), document, L".odt", nullptr) && ok;
    size_t tokens = 0;
    for (const DocToken* token = document.tokens; token; token = token->next)
        ++tokens;
    const double writeMs = bench::BestMs(3, [&] {
        DeleteFileW(odt.c_str());
        ok = WriteOdtDocument(odt.c_str(), document, nullptr) && ok;
    });
    std::printf("  .docx -> .odt in steps: .docx read %.1f ms (%zu tokens, freeing included), .odt written %.1f ms\n",
                readMs, tokens, writeMs);
    return ok;
}

// .docx -> .odt, .odt -> .docx and .docx -> .txt beside LibreOffice's figures (argv[6] to argv[8]), with
// the packages' unpacking and packing apart. 0 done or skipped, 1 failed.
int TimePackages(const std::wstring& folder, char** argv)
{
    const std::wstring docx = folder + L"\\big.docx";
    const std::wstring odt = folder + L"\\big.odt";
    if (!Exists(docx) || !Exists(odt))
        return 0;
    if (!RegisterBuiltComponent(kInfozipComponent, QUORVEL_INFOZIP_FILE)) {
        std::fprintf(stderr, "docconvert_bench: cannot register the Info-ZIP component\n");
        return 1;
    }
    bool ok = true;
    const double docxToOdt = bench::BestMs(3, [&] { ok = Convert(docx, folder + L"\\docx-out.odt") && ok; });
    const double odtToDocx = bench::BestMs(3, [&] { ok = Convert(odt, folder + L"\\odt-out.docx") && ok; });
    const double docxToText = bench::BestMs(3, [&] { ok = Convert(docx, folder + L"\\docx-out.txt") && ok; });
    double unpackDocx = 0, packDocx = 0, unpackOdt = 0, packOdt = 0;
    const bool packed = TimeUnpackAndPack(docx, folder + L"\\docx-parts", folder + L"\\repacked.docx", nullptr,
                                          unpackDocx, packDocx) &&
                        TimeUnpackAndPack(odt, folder + L"\\odt-parts", folder + L"\\repacked.odt", L"mimetype",
                                          unpackOdt, packOdt);
    if (!ok || !packed) {
        std::fprintf(stderr, "docconvert_bench: a .docx or .odt conversion failed\n");
        return 1;
    }
    std::printf("2,000-page .docx (LibreOffice's) and its .odt, best of 3:\n");
    PrintBesidePeer(".docx -> .odt", docxToOdt, std::atof(argv[6]));
    PrintBesidePeer(".odt -> .docx", odtToDocx, std::atof(argv[7]));
    PrintBesidePeer(".docx -> .txt", docxToText, std::atof(argv[8]));
    std::printf("  package steps alone: .docx unpacked %.1f ms, packed %.1f ms;"
                " .odt unpacked %.1f ms, packed %.1f ms\n",
                unpackDocx, packDocx, unpackOdt, packOdt);
    return TimeDocxToOdtPhases(folder) ? 0 : 1;
}

// One file's reading into tokens and the writing of those tokens, timed apart: shows which side of a
// conversion grows faster than its input.
int TimePhases(const std::wstring& input, const std::wstring& output)
{
    const bool word = input.size() > 4 && _wcsicmp(input.c_str() + input.size() - 4, L".doc") == 0;
    const bool pdf = output.size() > 4 && _wcsicmp(output.c_str() + output.size() - 4, L".pdf") == 0;
    bool ok = RegisterBuiltComponent(kInfozipComponent, QUORVEL_INFOZIP_FILE);
    auto read = [&](ConvertedDocument& document) {
        wchar_t error[260] = {};
        ok = (word ? ReadWordDocument(error, input.c_str(), document, nullptr)
                   : ReadRtfDocument(document, input.c_str(), pdf ? L".pdf" : L".odt", nullptr)) &&
             ok;
    };
    const double readMs = bench::BestMs(3, [&] {
        ConvertedDocument document;
        read(document);
    });
    ConvertedDocument document;
    read(document);
    size_t tokens = 0;
    for (const DocToken* token = document.tokens; token; token = token->next)
        ++tokens;
    const double writeMs = bench::BestMs(3, [&] {
        DeleteFileW(output.c_str());
        if (pdf) {
            DocumentPdfWriter writer(output.c_str());
            ok = writer.IsGood() && WriteDocumentPdf(writer, document, nullptr) && writer.Close() && ok;
        } else {
            ok = WriteOdtDocument(output.c_str(), document, nullptr) && ok;
        }
    });
    const double wholeMs = bench::BestMs(3, [&] { ok = Convert(input, output) && ok; });
    std::printf("read %.1f ms (%zu tokens, freeing included), written %.1f ms; through ConvertDocument %.1f ms%s\n",
                readMs, tokens, writeMs, wholeMs, ok ? "" : " (a step failed)");
    return ok ? 0 : 1;
}

double ElapsedMs(const std::function<void()>& body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Where an .xps read's time goes: the package unpacked into a temporary folder, its files listed, the
// whole reader (which unpacks again), and the folder deleted; one run each.
int TimeXpsPhases(const std::wstring& input)
{
    if (!RegisterBuiltComponent(kInfozipComponent, QUORVEL_INFOZIP_FILE))
        return 1;
    wchar_t folder[kPathChars];
    if (!CreateUniqueTempFolder(folder))
        return 1;
    int unpacked = 2;
    const double unpackMs = ElapsedMs([&] { unpacked = UnpackPackage(input.c_str(), folder, nullptr); });
    std::vector<std::wstring> files;
    const double listMs = ElapsedMs([&] { CollectPackageFiles(folder, files); });
    const double deleteMs = ElapsedMs([&] { DeleteFolderRecursive(folder); });
    bool read = false;
    size_t tokens = 0;
    const double readMs = ElapsedMs([&] {
        ConvertedDocument document;
        read = ReadXpsDocument(input.c_str(), document, nullptr);
        for (const DocToken* token = document.tokens; token; token = token->next)
            ++tokens;
    });
    std::printf("unpack %.1f ms (%zu files), list %.1f ms, delete %.1f ms; whole read %.1f ms (%zu tokens)%s\n",
                unpackMs, files.size(), listMs, deleteMs, readMs, tokens,
                unpacked == 0 && read ? "" : " (a step failed)");
    return unpacked == 0 && read ? 0 : 1;
}

} // namespace

// .html and .xps to text beside the peers, then ten times each input. 0 done, 1 failed.
int TimeHtmlAndXps(char** argv)
{
    const std::wstring folder = Widen(argv[2]);
    if (!RegisterBuiltComponent(kInfozipComponent, QUORVEL_INFOZIP_FILE)) {
        std::fprintf(stderr, "docconvert_bench: cannot register the Info-ZIP component\n");
        return 1;
    }
    bool ok = true;
    double ms[4];
    const wchar_t* inputs[4] = {L"big.html", L"big10.html", L"big.xps", L"big10.xps"};
    for (int i = 0; i < 4; ++i) {
        const std::wstring input = folder + L"\\" + inputs[i];
        const std::wstring output = input + L".txt";
        ms[i] = bench::BestMs(3, [&] { ok = Convert(input, output) && ok; });
    }
    if (!ok) {
        std::fprintf(stderr, "docconvert_bench: a conversion failed\n");
        return 1;
    }
    const double soffice = std::atof(argv[3]), w3m = std::atof(argv[4]), xpsPeer = std::atof(argv[5]);
    std::printf(".html -> .txt (2,000 pages, 200 class rules): ours %.1f ms   soffice %.1f ms   ours/soffice %.3f   "
                "w3m -dump %.1f ms\n",
                ms[0], soffice, soffice > 0 ? ms[0] / soffice : 0.0, w3m);
    std::printf("  ten times the input: %.1f ms (%.1f times the time)\n", ms[1], ms[1] / ms[0]);
    std::printf(".xps -> .txt (500 pages): ours %.1f ms   xpstopdf + pdftotext %.1f ms   ours/peer %.3f\n", ms[2],
                xpsPeer, xpsPeer > 0 ? ms[2] / xpsPeer : 0.0);
    std::printf("  ten times the input: %.1f ms (%.1f times the time)\n", ms[3], ms[3] / ms[2]);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--html") == 0)
        return TimeHtmlAndXps(argv);
    if (argc == 3 && std::strcmp(argv[1], "--xps-phases") == 0)
        return TimeXpsPhases(Widen(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], "--phases") == 0)
        return TimePhases(Widen(argv[2]), Widen(argv[3]));
    if (argc < 4) {
        std::fprintf(stderr, "usage: docconvert_bench <folder> <soffice rtf->txt ms> <soffice txt->rtf ms>\n");
        return 2;
    }
    const std::wstring folder = Widen(argv[1]);
    const double peerToText = std::atof(argv[2]);
    const double peerToRtf = std::atof(argv[3]);
    double toText = 0, toRtf = 0, toText10 = 0, toRtf10 = 0;
    if (!TimeBothWays(folder, L"big", toText, toRtf) || !TimeBothWays(folder, L"big10", toText10, toRtf10)) {
        std::fprintf(stderr, "docconvert_bench: a conversion failed\n");
        return 1;
    }
    // Where the .rtf -> .txt time goes: reading into tokens, and writing the tokens as text.
    const std::wstring big = folder + L"\\big.rtf";
    const std::wstring text = folder + L"\\big-parts.txt";
    const double readMs = bench::BestMs(3, [&] {
        ConvertedDocument document;
        ReadRtfDocument(document, big.c_str(), L".txt", nullptr);
    });
    ConvertedDocument document;
    ReadRtfDocument(document, big.c_str(), L".txt", nullptr);
    size_t tokens = 0;
    for (const DocToken* token = document.tokens; token; token = token->next)
        ++tokens;
    const double writeMs = bench::BestMs(3, [&] { WritePlainText(text.c_str(), document, nullptr); });
    std::printf("2,000-page RTF: read %.1f ms (%zu tokens, freeing included), text written %.1f ms\n", readMs, tokens,
                writeMs);
    std::printf("2,000-page RTF (20,000 paragraphs, 5,000 list items), best of 3:\n");
    std::printf("  .rtf -> .txt   ours %8.1f ms   soffice %8.1f ms   ours/soffice %.3f\n", toText, peerToText,
                peerToText > 0 ? toText / peerToText : 0.0);
    std::printf("  .txt -> .rtf   ours %8.1f ms   soffice %8.1f ms   ours/soffice %.3f\n", toRtf, peerToRtf,
                peerToRtf > 0 ? toRtf / peerToRtf : 0.0);
    std::printf("Ten times the input:\n");
    std::printf("  .rtf -> .txt   ours %8.1f ms   x%.1f of the 1x time\n", toText10,
                toText > 0 ? toText10 / toText : 0.0);
    std::printf("  .txt -> .rtf   ours %8.1f ms   x%.1f of the 1x time\n", toRtf10, toRtf > 0 ? toRtf10 / toRtf : 0.0);

    const std::wstring doc = folder + L"\\big.doc";
    const std::wstring doc10 = folder + L"\\big10.doc";
    if (argc >= 6 && Exists(doc) && Exists(doc10)) {
        const double peerDoc = std::atof(argv[4]);
        const double antiwordDoc = std::atof(argv[5]);
        bool ok = true;
        const double docMs = bench::BestMs(3, [&] { ok = Convert(doc, folder + L"\\doc-out.txt") && ok; });
        const double doc10Ms = bench::BestMs(3, [&] { ok = Convert(doc10, folder + L"\\doc10-out.txt") && ok; });
        if (!ok) {
            std::fprintf(stderr, "docconvert_bench: a .doc conversion failed\n");
            return 1;
        }
        std::printf("2,000-page .doc (LibreOffice's) -> .txt, best of 3:\n");
        std::printf("  ours %8.1f ms   soffice %8.1f ms   antiword %8.1f ms   ours/soffice %.3f\n", docMs, peerDoc,
                    antiwordDoc, peerDoc > 0 ? docMs / peerDoc : 0.0);
        std::printf("  ten times the input: ours %8.1f ms   x%.1f of the 1x time\n", doc10Ms,
                    docMs > 0 ? doc10Ms / docMs : 0.0);
        if (argc >= 11) {
            // The .odt is packed by the Info-ZIP component.
            ok = RegisterBuiltComponent(kInfozipComponent, QUORVEL_INFOZIP_FILE);
            const double odtMs = bench::BestMs(3, [&] { ok = Convert(doc, folder + L"\\doc-out.odt") && ok; });
            if (!ok) {
                std::fprintf(stderr, "docconvert_bench: a .doc -> .odt conversion failed\n");
                return 1;
            }
            std::printf("2,000-page .doc (LibreOffice's) -> .odt, best of 3:\n");
            PrintBesidePeer(".doc -> .odt", odtMs, std::atof(argv[9]));
        }
    }
    if (argc >= 11) {
        // .rtf -> .pdf through the document layout, on both sizes.
        bool ok = true;
        const double pdfMs = bench::BestMs(3, [&] { ok = Convert(big, folder + L"\\big-out.pdf") && ok; });
        const double pdf10Ms =
                bench::BestMs(1, [&] { ok = Convert(folder + L"\\big10.rtf", folder + L"\\big10-out.pdf") && ok; });
        if (!ok) {
            std::fprintf(stderr, "docconvert_bench: a .pdf conversion failed\n");
            return 1;
        }
        std::printf("2,000-page RTF -> .pdf, best of 3:\n");
        PrintBesidePeer(".rtf -> .pdf", pdfMs, std::atof(argv[10]));
        std::printf("  ten times the input: ours %8.1f ms   x%.1f of the 1x time\n", pdf10Ms,
                    pdfMs > 0 ? pdf10Ms / pdfMs : 0.0);
    }
    return argc >= 9 ? TimePackages(folder, argv) : 0;
}
