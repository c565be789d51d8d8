// Times the in-house formatter against the C runtime's snprintf on typical texts of the program:
// short labels with numbers, paths, coordinate lists with decimals, JSON and PDF fragments.
// Each line: median time of a batch of formatting calls.
#include <cstdio>
#include <cwchar>

#include "BenchHarness.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/LString.h"

namespace {

constexpr int kCalls = 20000;
constexpr int kRepetitions = 15;

void CompareWide(const char* name, void (*ours)(wchar_t*, int), void (*runtime)(wchar_t*, int))
{
    wchar_t buffer[260];
    char label[96];
    std::snprintf(label, sizeof(label), "%s: FormatToBuffer", name);
    double a = bench::Report(label, kRepetitions, 0, [&] {
        for (int i = 0; i < kCalls; ++i)
            ours(buffer, i);
        bench::KeepAlive(buffer);
    });
    std::snprintf(label, sizeof(label), "%s: _snwprintf", name);
    double b = bench::Report(label, kRepetitions, 0, [&] {
        for (int i = 0; i < kCalls; ++i)
            runtime(buffer, i);
        bench::KeepAlive(buffer);
    });
    std::printf("%-40s %10.2fx\n\n", "  runtime time / ours", b / a);
}

void CompareNarrow(const char* name, void (*ours)(LByteString&, int), void (*runtime)(char*, int))
{
    LByteString text;
    char buffer[260];
    char label[96];
    std::snprintf(label, sizeof(label), "%s: LByteString::SetFormatted", name);
    double a = bench::Report(label, kRepetitions, 0, [&] {
        for (int i = 0; i < kCalls; ++i)
            ours(text, i);
        bench::KeepAlive(text.characters);
    });
    std::snprintf(label, sizeof(label), "%s: snprintf", name);
    double b = bench::Report(label, kRepetitions, 0, [&] {
        for (int i = 0; i < kCalls; ++i)
            runtime(buffer, i);
        bench::KeepAlive(buffer);
    });
    std::printf("%-40s %10.2fx\n\n", "  runtime time / ours", b / a);
}

const wchar_t* kFolder = L"C:\\Users\\Someone\\Pictures\\Holiday";
const char* kName = "Background layer";

} // namespace

int main()
{
    std::printf("%d calls per sample, median of %d samples\n\n", kCalls, kRepetitions);

    CompareWide(
            "label", [](wchar_t* b, int i) { FormatToBuffer(b, L"Layer %d of %d", i, 40); },
            [](wchar_t* b, int i) { _snwprintf(b, 260, L"Layer %d of %d", i, 40); });
    CompareWide(
            "path", [](wchar_t* b, int i) { FormatToBuffer(b, L"%s\\IMG_%04d.%s", kFolder, i, L"png"); },
            [](wchar_t* b, int i) { _snwprintf(b, 260, L"%s\\IMG_%04d.%s", kFolder, i, L"png"); });
    CompareWide(
            "decimals", [](wchar_t* b, int i) { FormatToBuffer(b, L"x=%.2f y=%.2f w=%d", i * 0.25, i * 1.5, i); },
            [](wchar_t* b, int i) { _snwprintf(b, 260, L"x=%.2f y=%.2f w=%d", i * 0.25, i * 1.5, i); });

    CompareNarrow(
            "json",
            [](LByteString& s, int i) {
                s.SetFormatted("{\"id\":%u,\"name\":\"%s\",\"size\":%lld}", i, kName, 1LL << 33);
            },
            [](char* b, int i) {
                std::snprintf(b, 260, "{\"id\":%u,\"name\":\"%s\",\"size\":%lld}", (unsigned)i, kName, 1LL << 33);
            });
    CompareNarrow(
            "pdf", [](LByteString& s, int i) { s.SetFormatted("<</Length %Iu>>\r\nstream\r\n", (size_t)i * 977); },
            [](char* b, int i) { std::snprintf(b, 260, "<</Length %zu>>\r\nstream\r\n", (size_t)i * 977); });
    CompareNarrow(
            "hex colour", [](LByteString& s, int i) { s.SetFormatted("#%02X%02X%02X", i & 255, (i >> 3) & 255, 7); },
            [](char* b, int i) { std::snprintf(b, 260, "#%02X%02X%02X", i & 255, (i >> 3) & 255, 7); });
    return 0;
}
