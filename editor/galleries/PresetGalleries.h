// The six preset galleries of the ribbon: call-to-action buttons, preset texts, preset shapes (two
// commands), banner project sizes and preset brushes. Each reads its presets from a source and opens
// only when the source holds exactly the gallery's number of presets.
#pragma once

#include "editor/galleries/GalleryListView.h"

#include <memory>
#include <vector>

class ElementPreset;
class LImage;
struct CustomBrushStyle;

// One preset as a gallery shows it: its picture and, for banner sizes, the banner's name and size.
struct PresetGalleryItem {
    const LImage* picture = nullptr;
    const wchar_t* bannerName = nullptr;
    int bannerWidth = 0;
    int bannerHeight = 0;
};

// Where the galleries take their presets from. The presets arrive with project creation's code-built
// presets and the preset-brush renderer; until then the lists are empty and no gallery opens.
class PresetGallerySource {
public:
    virtual ~PresetGallerySource() = default;
    // The presets of the gallery the command opens, in order.
    virtual std::vector<PresetGalleryItem> PresetsOf(int command) const = 0;
    // The preset of a list, named by the first command of its range (3001, 3101, 3201 or 3601), at the
    // index; null when the list is not loaded or the index lies beyond it.
    virtual const ElementPreset* PresetOf(int firstCommand, int index) const
    {
        (void)firstCommand;
        (void)index;
        return nullptr;
    }
    // The preset brush of the index (0 to 9, commands 3401 to 3410): its stamp style, or null when the
    // preset brushes are not loaded.
    virtual const CustomBrushStyle* PresetBrushOf(int index) const
    {
        (void)index;
        return nullptr;
    }
    // The paint the preset brushes' thumbnails are drawn in (the current stroke colour); a source
    // without preset brushes ignores it.
    virtual void SetBrushTint(COLORREF colour, uint8_t alpha)
    {
        (void)colour;
        (void)alpha;
    }
};

// A source without presets.
class EmptyPresetGallerySource : public PresetGallerySource {
public:
    std::vector<PresetGalleryItem> PresetsOf(int) const override { return {}; }
};

// The editor's window makes its source through the maker the program installs (the code-built presets
// of project creation); without one it has no presets. Hands back the maker it replaces.
using PresetSourceMaker = std::unique_ptr<PresetGallerySource> (*)(HWND window);
PresetSourceMaker InstallPresetSourceMaker(PresetSourceMaker maker);
// The source of the installed maker for the window; null without a maker.
std::unique_ptr<PresetGallerySource> MakePresetSource(HWND window);

struct PresetGalleryKind {
    int command;
    const wchar_t* header;
    int maxColumns;
    int minColumns;
    float pictureWidth;  // average character widths
    float pictureHeight; // character heights, or average character widths when heightInWidths
    bool heightInWidths;
    float labelLines;
    int firstItemId;
    const wchar_t* tooltip;
    int count; // the gallery opens only for exactly this many presets
    // White outlines on transparent pictures need the dark skin's background to be seen.
    bool darkList = false;
};

// The gallery the command opens, or null for any other command.
const PresetGalleryKind* FindPresetGallery(int command);

// Makes, fills and shows the gallery of the command under the owner, anchored at the screen point (the
// bottom left of the command's ribbon button). Null when the command has no gallery, the presets are
// not exactly the gallery's number, or the popup cannot be made.
std::unique_ptr<GalleryListView> OpenPresetGallery(HWND owner, int command, POINT anchor,
                                                   const PresetGallerySource& source);
