// Opening a project file as File > Open does (OpenProjectFile), for one layer of 10,000, 20,000 and
// 40,000 rectangles: the time per element must stay flat as the layer grows. The files are written by
// the program's own save path first. No other program reads this format, so no peer figure is printed;
// the rows against each other are the measure.
//   scripts/wine-exec.sh build/x64/bench/project_open_bench.exe
#include <windows.h>

#include <cstdio>

#include "BenchHarness.h"
#include "RectangleLayers.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "document/project/RecoveryCopy.h"
#include "elements/ShapeElementKinds.h"
#include "foundation/files/TempNames.h"
#include "foundation/threads/LNullTaskContext.h"

namespace {

Project* BuildProject(int count)
{
    Project* project = new Project(L"bench", 1920, 1080, 72, 0xFFFFFFFFu, false);
    uint32_t state = 12345;
    project->AppendLayer(bench::MakeRectangleLayer(count, state));
    return project;
}

} // namespace

int main()
{
    // The reader makes elements through the kinds the program installs at start-up.
    InstallShapeElementKinds();
    wchar_t folder[MAX_PATH];
    if (!CreateUniqueTempFolder(folder)) {
        std::printf("no temporary folder\n");
        return 1;
    }
    // Recovery copies, if any are reserved, go to the scratch folder and are removed with it.
    SetRecoveryFolderForTesting(folder);
    std::printf("%-34s %10s %14s\n", "open one layer of", "best ms", "us per element");
    for (int count : {10000, 20000, 40000}) {
        wchar_t path[MAX_PATH];
        swprintf(path, MAX_PATH, L"%ls\\open%d.qvl", folder, count);
        {
            LNullTaskContext task;
            ProjectDocument document(L"bench");
            document.AddProject(BuildProject(count));
            if (SaveProjectFileCopy(document, &task, path) != 0) {
                std::printf("the project of %d elements could not be saved\n", count);
                return 1;
            }
        }
        bool opened = true;
        const double best = bench::BestMs(3, [&] {
            ProjectDocument* document = nullptr;
            opened = OpenProjectFile(nullptr, path, &document) == 0 && opened;
            delete document;
        });
        if (!opened) {
            std::printf("the project of %d elements did not open\n", count);
            return 1;
        }
        char label[64];
        std::snprintf(label, sizeof label, "%d rectangles", count);
        std::printf("%-34s %10.1f %14.2f\n", label, best, best * 1000.0 / count);
        DeleteFileW(path);
    }
    WIN32_FIND_DATAW found;
    wchar_t pattern[MAX_PATH];
    swprintf(pattern, MAX_PATH, L"%ls\\*.qvl", folder);
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            wchar_t leftover[MAX_PATH];
            swprintf(leftover, MAX_PATH, L"%ls\\%ls", folder, found.cFileName);
            DeleteFileW(leftover);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    SetRecoveryFolderForTesting(nullptr);
    RemoveDirectoryW(folder);
    return 0;
}
