// Document conversion of a generated 2,000-page RTF (20,000 paragraphs, 5,000 list items) to text and
// the text back to RTF through ConvertDocument, best of three, beside LibreOffice's figures for the same
// file (measured natively by bench/docconvert-bench.sh, less its start-up); then the same on ten times
// the input, to show how the time grows.
// When the folder also holds big.doc and big10.doc (LibreOffice's .doc of the same pages), their .doc ->
// .txt time is shown beside LibreOffice's and antiword's.
//   docconvert_bench.exe <folder holding big.rtf and big10.rtf> <soffice rtf->txt ms> <soffice txt->rtf ms>
//                        [<soffice doc->txt ms> <antiword doc->txt ms>]
#include "BenchHarness.h"
#include "docconvert/ConvertDocument.h"
#include "docconvert/DocumentModel.h"
#include "docconvert/PlainText.h"
#include "docconvert/RtfReader.h"
#include "foundation/threads/LNullTaskContext.h"

#include <cstdio>
#include <cstdlib>
#include <string>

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

} // namespace

int main(int argc, char** argv)
{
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
    if (argc >= 6 && GetFileAttributesW(doc.c_str()) != INVALID_FILE_ATTRIBUTES &&
        GetFileAttributesW(doc10.c_str()) != INVALID_FILE_ATTRIBUTES) {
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
    }
    return 0;
}
