// Opening a picture too large to edit (huge-picture-bench.sh writes a 20000 x 20000 PNG of one colour):
// the editor reads the size the file declares and refuses the picture before decoding it. Prints the
// time and the peak of committed memory of that check, beside Pillow's refusal of the same file (its
// decompression-bomb check, also on the header) when the script passes its figure; with --decode also
// the full decode of the picture that the check spares (the figure before the check existed).
#include "BenchHarness.h"

#include "codecs/DeclaredImageSize.h"
#include "codecs/ImageCodecs.h"
#include "imaging/LImage.h"
#include "newproject/CanvasMemory.h"

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

double PeakCommittedMb()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return static_cast<double>(counters.PeakPagefileUsage) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    std::wstring path = L"huge.png";
    double peerMs = 0;
    bool decode = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--peer-ms=", 10) == 0)
            peerMs = std::atof(argv[i] + 10);
        else if (std::strcmp(argv[i], "--decode") == 0)
            decode = true;
        else
            path = std::wstring(argv[i], argv[i] + std::strlen(argv[i]));
    }
    const double before = PeakCommittedMb();
    uint32_t width = 0, height = 0;
    bool refused = false;
    const double checkMs = bench::BestMs(5, [&] {
        refused = ReadDeclaredImageSize(path.c_str(), width, height) && !IsImageSizeAffordable(width, height);
    });
    const double checkPeak = PeakCommittedMb() - before;
    std::printf("picture declared: %u x %u, refused before decoding: %s\n", width, height, refused ? "yes" : "no");
    std::printf("%-40s %10.3f ms  peak +%.1f MB", "declared-size check", checkMs, checkPeak);
    if (peerMs > 0)
        std::printf("   Pillow's refusal %.3f ms  (peer / ours %.2f)", peerMs, peerMs / checkMs);
    std::printf("\n");
    if (decode) {
        LImage picture;
        ImageLoadRequest request;
        request.Init(path.c_str(), 3000, nullptr, &picture);
        const double decodeBefore = PeakCommittedMb();
        const auto start = std::chrono::steady_clock::now();
        const int result = LoadImageFileByType(nullptr, request);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-40s %10.1f ms  peak +%.1f MB (result %d)\n", "full decode (spared by the check)", ms,
                    PeakCommittedMb() - decodeBefore, result);
    }
    return refused ? 0 : 1;
}
