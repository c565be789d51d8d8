// The editor's start-up presets: each code-built list at the gallery's thumbnail size, and the ten
// preset brush thumbnails on one worker and on all the workers the machine gives.
//   scripts/wine-exec.sh build/x64/bench/preset_build_bench.exe
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "BenchHarness.h"
#include "codecs/ImageFileCodecs.h"
#include "newproject/presets/CodeBuiltPresetSource.h"
#include "newproject/presets/CodeBuiltPresets.h"
#include "newproject/presets/PresetBrushes.h"
#include "foundation/system/SystemInfo.h"
#include "targets/raster/RasterTarget.h"

#include <cstdio>

namespace {

// Thumbnail sizes of a main window with an 8-point dialog font (7 x 16 pixels a character).
struct ListCase {
    const char* name;
    int32_t width, height;
    int (*build)(ElementPreset*&, int32_t, int32_t);
};

int Filled(ElementPreset*& list, int32_t w, int32_t h)
{
    return BuildShapePresets(list, w, h, false);
}
int Outlines(ElementPreset*& list, int32_t w, int32_t h)
{
    return BuildShapePresets(list, w, h, true);
}

const ListCase kLists[] = {
        {"buttons (27)", 112, 45, BuildButtonPresets}, {"texts (8)", 224, 144, BuildTextPresets},
        {"filled shapes (20)", 77, 77, Filled},        {"banners (25)", 210, 96, BuildBannerPresets},
        {"outline shapes (20)", 77, 77, Outlines},
};

} // namespace

int main()
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return 1;
    InstallRasterTargets();
    // The stamps are PNG resources, decoded through the codecs.
    InstallImageFileCodecs();
    double total = 0;
    for (const ListCase& list : kLists) {
        int built = 0;
        const double ms = bench::BestMs(5, [&] {
            ElementPreset* items = nullptr;
            built = list.build(items, list.width, list.height);
            FreePresetList(items);
        });
        total += ms;
        std::printf("%-22s %4d x %-4d %3d items %9.1f ms\n", list.name, list.width, list.height, built, ms);
    }
    std::printf("%-22s %33.1f ms\n", "all five lists", total);

    const uint32_t processors = GetProcessorCount();
    for (uint32_t p : {1u, processors}) {
        SetPresetBrushProcessorsForTesting(p);
        bool built = true;
        const double ms = bench::BestMs(5, [&] {
            PresetBrushRenderThread brushes;
            built = brushes.BuildPresetBrushes(280.0f, 112.0f) && built;
            brushes.WaitUntilRendered();
        });
        std::printf("preset brushes, %2u processor(s), %zu worker(s): 280 x 112 %9.1f ms%s\n", p,
                    PresetBrushShares(p).size(), ms, built ? "" : " (stamps missing)");
    }
    // What the editor's window adds to its start: the source built as the window makes it, the brush
    // thumbnails rendering meanwhile on their thread (the figure ends when the lists are built).
    SetPresetBrushProcessorsForTesting(0);
    HWND window = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    const double startMs = bench::BestMs(3, [&] { bench::KeepAlive(MakeCodeBuiltPresetSource(window).get()); });
    std::printf("editor window's presets (lists built, brushes started and joined on exit) %9.1f ms\n", startMs);
    DestroyWindow(window);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
