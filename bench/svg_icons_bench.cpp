// Many small SVG documents (an icon set), one by one:
// - read and rendered at 256 x 256 (OpenSvgFile, RenderSvgToImage), beside librsvg reading and rendering
//   the same files in its own process (bench/svg_icons_peer.c, timed natively);
// - imported as File > Open does (a new project filled, then put into a new document);
// - imported into a project that is already in a document, which asks for recovery copies as it goes.
// The last two should cost the same; the recovery folder (a scratch folder here) must be empty after.
//   bench/svg-icons-bench.sh [folder of .svg files]   (copies the icons, times the peer, then this)
//   scripts/wine-exec.sh build/x64/bench/svg_icons_bench.exe <folder> [--render-peer-ms=T]
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "codecs/svg/SvgItems.h"
#include "codecs/svg/SvgReader.h"
#include "codecs/svg/SvgRenderer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/RecoveryCopy.h"
#include "foundation/files/TempNames.h"
#include "imaging/LImage.h"
#include "targets/svgimport/SvgImport.h"
#include "targets/svgimport/SvgImportRequest.h"

namespace {

std::vector<std::wstring> ListFiles(const std::wstring& folder, const wchar_t* pattern)
{
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files.push_back(folder + L"\\" + found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

void Import(const std::wstring& path, Project& project)
{
    SvgImportRequest request;
    request.path.Assign(path.c_str());
    request.project = &project;
    int result = 0;
    ImportSvgFile(request, &result, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::printf("usage: svg_icons_bench <folder of .svg files> [--render-peer-ms=T]\n");
        return 2;
    }
    std::wstring folder;
    for (const char* c = argv[1]; *c; ++c)
        folder += static_cast<wchar_t>(*c);
    const std::vector<std::wstring> icons = ListFiles(folder, L"*.svg");
    if (icons.empty()) {
        std::printf("no .svg files in %s\n", argv[1]);
        return 1;
    }
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return 1;
    wchar_t recovery[MAX_PATH];
    if (!CreateUniqueTempFolder(recovery)) {
        std::printf("no temporary folder\n");
        return 1;
    }
    SetRecoveryFolderForTesting(recovery);

    size_t rendered = 0;
    const double renderMs = bench::BestMs(3, [&] {
        rendered = 0;
        for (const std::wstring& icon : icons) {
            SvgReadState state;
            if (OpenSvgFile(nullptr, icon.c_str(), &state) != 0)
                continue;
            SvgRenderRequest request;
            request.width = 256;
            request.height = 256;
            LImage image;
            if (RenderSvgToImage(image, nullptr, state, request) == 0)
                ++rendered;
        }
    });
    std::printf("%zu icons, best of three passes\n", icons.size());
    std::printf("%-44s %9.1f ms (%zu rendered)", "read and render at 256 x 256", renderMs, rendered);
    bench::EndLineWithPeer("librsvg", bench::Option(argc, argv, "--render-peer-ms"), renderMs);

    const double openMs = bench::BestMs(3, [&] {
        for (const std::wstring& icon : icons) {
            auto* project = new Project(L"icon");
            Import(icon, *project);
            auto* document = new ProjectDocument(L"icon");
            document->AddProject(project);
            delete document;
        }
    });
    std::printf("%-44s %9.1f ms\n", "import as File > Open (new document after)", openMs);
    const double intoMs = bench::BestMs(3, [&] {
        for (const std::wstring& icon : icons) {
            auto* document = new ProjectDocument(L"icon");
            auto* project = new Project(L"icon");
            document->AddProject(project);
            Import(icon, *project);
            delete document;
        }
    });
    std::printf("%-44s %9.1f ms  File > Open / this %.2f\n", "import into a project already in a document", intoMs,
                openMs / intoMs);

    const size_t left = ListFiles(recovery, L"*").size();
    std::printf("recovery files left behind: %zu\n", left);
    for (const std::wstring& file : ListFiles(recovery, L"*"))
        DeleteFileW(file.c_str());
    SetRecoveryFolderForTesting(nullptr);
    RemoveDirectoryW(recovery);
    Gdiplus::GdiplusShutdown(token);
    return left == 0 ? 0 : 1;
}
