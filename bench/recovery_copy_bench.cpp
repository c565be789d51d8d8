// What a recovery copy costs the user-interface thread: a project of 10,000 rectangles (ten layers of
// 1,000) serialised as a project file into memory, which AutoRecoveryWorker::Wake does on that thread
// before its worker writes the bytes out, against a frame of 16 ms. Then the whole wake as the
// interface thread sees it (serialising and starting the worker thread), and the worker's write.
// No peer program keeps recovery copies of this format, so no peer figure is printed.
//   scripts/wine-exec.sh build/x64/bench/recovery_copy_bench.exe
#include <windows.h>

#include <cstdio>

#include "BenchHarness.h"
#include "RectangleLayers.h"
#include "document/history/AutoRecoveryWorker.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/RecoveryCopy.h"
#include "foundation/files/LFile.h"
#include "foundation/files/TempNames.h"
#include "foundation/memory/LBuffer.h"

namespace {

constexpr int kLayers = 10;
constexpr int kPerLayer = 1000;
constexpr double kFrameMs = 16.0;

void BuildProject(Project& project)
{
    uint32_t state = 12345;
    for (int l = 0; l < kLayers; ++l)
        project.AppendLayer(bench::MakeRectangleLayer(kPerLayer, state));
}

} // namespace

int main()
{
    wchar_t folder[MAX_PATH];
    if (!CreateUniqueTempFolder(folder)) {
        std::printf("no temporary folder\n");
        return 1;
    }
    SetRecoveryFolderForTesting(folder);

    ProjectDocument document(L"bench");
    Project* project = new Project(L"bench", 1920, 1080, 72, 0xFFFFFFFFu, false);
    BuildProject(*project);
    document.AddProject(project);

    LBuffer bytes;
    bool prepared = true;
    const double median =
            bench::MedianMs(15, [&] { prepared = PrepareRecoveryCopy(document, bytes) == 0 && prepared; });
    const double best = bench::BestMs(15, [&] { PrepareRecoveryCopy(document, bytes); });
    if (!prepared) {
        std::printf("the project could not be serialised\n");
        return 1;
    }
    std::printf("%-56s %8.1f ms (best %.1f), %u bytes\n", "serialise 10,000 rectangles (interface thread)", median,
                best, static_cast<unsigned>(bytes.size));

    // The wake as the interface thread sees it: the serialising above plus starting the worker.
    AutoRecoveryWorker* worker = project->history.GetWorker();
    double wake = 0;
    if (worker) {
        wake = bench::MedianMs(
                9, [&] { worker->WaitUntilIdle(); }, [&] { worker->Wake(); });
        worker->WaitUntilIdle();
        std::printf("%-56s %8.1f ms\n", "AutoRecoveryWorker::Wake (interface thread)", wake);
    }
    const double write = bench::MedianMs(9, [&] { SaveBufferToFile(document.recoveryPath, bytes.data, bytes.size); });
    std::printf("%-56s %8.1f ms\n", "write the copy (worker thread)", write);
    std::printf("a frame is %.0f ms: the serialising %s it\n", kFrameMs, median > kFrameMs ? "exceeds" : "fits in");

    DeleteFileW(document.recoveryPath);
    document.recoveryPath[0] = L'\0';
    RemoveDirectoryW(folder);
    SetRecoveryFolderForTesting(nullptr);
    return 0;
}
