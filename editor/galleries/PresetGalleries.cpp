#include "editor/galleries/PresetGalleries.h"

#include "ui/skin/SkinColours.h"
#include "ui/window/LWindow.h"

#include <cwchar>

namespace {

constexpr PresetGalleryKind kGalleries[] = {
        {2171, L"Click to Action Buttons", 3, 2, 16.0f, 2.8f, false, 0.0f, 3001, L"Add this button", 27},
        {2172, L"Preset texts", 2, 2, 32.0f, 9.0f, false, 0.0f, 3101, L"Add this text", 8},
        {2173, L"Preset Shape Buttons", 4, 3, 11.0f, 11.0f, true, 0.0f, 3201, L"Add this shape", 20},
        {2242, L"Shapes", 4, 3, 11.0f, 11.0f, true, 0.0f, 3601, L"Add this shape", 20, true},
        {2177, L"Preset Banner Project Sizes", 3, 2, 28.0f, 6.0f, false, 1.0f, 3301, L"Convert project to this size",
         25},
        {2232, L"Preset Brushes", 2, 2, 40.0f, 7.0f, false, 0.0f, 3401, L"Select preset brush.", 10},
};

PresetSourceMaker g_sourceMaker = nullptr;

} // namespace

PresetSourceMaker InstallPresetSourceMaker(PresetSourceMaker maker)
{
    PresetSourceMaker previous = g_sourceMaker;
    g_sourceMaker = maker;
    return previous;
}

std::unique_ptr<PresetGallerySource> MakePresetSource(HWND window)
{
    return g_sourceMaker ? g_sourceMaker(window) : nullptr;
}

const PresetGalleryKind* FindPresetGallery(int command)
{
    for (const PresetGalleryKind& kind : kGalleries)
        if (kind.command == command)
            return &kind;
    return nullptr;
}

std::unique_ptr<GalleryListView> OpenPresetGallery(HWND owner, int command, POINT anchor,
                                                   const PresetGallerySource& source)
{
    const PresetGalleryKind* kind = FindPresetGallery(command);
    if (!kind || !owner)
        return nullptr;
    const std::vector<PresetGalleryItem> presets = source.PresetsOf(command);
    if (static_cast<int>(presets.size()) != kind->count)
        return nullptr;
    GalleryShape shape;
    shape.maxColumns = kind->maxColumns;
    shape.minColumns = kind->minColumns;
    shape.pictureWidth = CharWidthsToPixels(owner, kind->pictureWidth);
    shape.pictureHeight = kind->heightInWidths ? CharWidthsToPixels(owner, kind->pictureHeight)
                                               : CharHeightsToPixels(owner, kind->pictureHeight);
    shape.labelLines = kind->labelLines;
    if (kind->darkList)
        shape.listBackground = GetSkinDarkColour();
    auto gallery = std::make_unique<GalleryListView>(shape);
    if (!gallery->Create(owner))
        return nullptr;
    gallery->ShowAt(owner, anchor);
    gallery->AddGroup(kind->header);
    for (size_t i = 0; i < presets.size(); ++i) {
        const PresetGalleryItem& preset = presets[i];
        wchar_t label[300] = L"";
        if (preset.bannerName)
            swprintf(label, 300, L"%ls\n%d x %d px", preset.bannerName, preset.bannerWidth, preset.bannerHeight);
        if (preset.picture)
            gallery->AddItem(kind->tooltip, kind->firstItemId + static_cast<int>(i), *preset.picture, label);
    }
    gallery->Finish();
    return gallery;
}
