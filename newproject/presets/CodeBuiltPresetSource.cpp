#include "newproject/presets/CodeBuiltPresetSource.h"

#include "document/drawing/DrawTarget.h"
#include "newproject/BannerSizes.h"
#include "newproject/presets/CodeBuiltPresets.h"
#include "ui/window/LWindow.h"

#include <new>

namespace {

// Gallery commands and the first item command of the lists they show.
constexpr int kButtonGallery = 2171, kTextGallery = 2172, kShapeGallery = 2173, kBannerGallery = 2177,
              kBrushGallery = 2232, kOutlineGallery = 2242;
constexpr int kButtonsFirst = 3001, kTextsFirst = 3101, kShapesFirst = 3201, kOutlinesFirst = 3601;

void AddPictures(const ElementPreset* list, std::vector<PresetGalleryItem>& out)
{
    for (const ElementPreset* item = list; item; item = item->next) {
        PresetGalleryItem entry;
        entry.picture = item->picture ? item->picture->GetImage() : nullptr;
        out.push_back(entry);
    }
}

} // namespace

CodeBuiltPresetSource::~CodeBuiltPresetSource()
{
    m_brushes.Stop();
    FreePresetList(m_buttons);
    FreePresetList(m_texts);
    FreePresetList(m_shapes);
    FreePresetList(m_banners);
    FreePresetList(m_outlines);
}

void CodeBuiltPresetSource::Build(HWND window)
{
    m_brushes.BuildPresetBrushes(static_cast<float>(CharWidthsToPixels(window, 40.0f)),
                                 static_cast<float>(CharHeightsToPixels(window, 7.0f)));
    const int shapeSide = CharWidthsToPixels(window, 11.0f);
    if (!m_buttons)
        BuildButtonPresets(m_buttons, CharWidthsToPixels(window, 16.0f), CharHeightsToPixels(window, 2.8f));
    if (!m_texts)
        BuildTextPresets(m_texts, CharWidthsToPixels(window, 32.0f), CharHeightsToPixels(window, 9.0f));
    if (!m_shapes)
        BuildShapePresets(m_shapes, shapeSide, shapeSide, false);
    if (!m_banners)
        BuildBannerPresets(m_banners, CharWidthsToPixels(window, 30.0f), CharHeightsToPixels(window, 6.0f));
    if (!m_outlines)
        BuildShapePresets(m_outlines, shapeSide, shapeSide, true);
}

const ElementPreset* CodeBuiltPresetSource::List(int firstCommand) const
{
    switch (firstCommand) {
    case kButtonsFirst:
        return m_buttons;
    case kTextsFirst:
        return m_texts;
    case kShapesFirst:
        return m_shapes;
    case kOutlinesFirst:
        return m_outlines;
    default:
        return nullptr;
    }
}

std::vector<PresetGalleryItem> CodeBuiltPresetSource::PresetsOf(int command) const
{
    std::vector<PresetGalleryItem> items;
    switch (command) {
    case kButtonGallery:
        AddPictures(m_buttons, items);
        break;
    case kTextGallery:
        AddPictures(m_texts, items);
        break;
    case kShapeGallery:
        AddPictures(m_shapes, items);
        break;
    case kOutlineGallery:
        AddPictures(m_outlines, items);
        break;
    case kBannerGallery: {
        AddPictures(m_banners, items);
        for (size_t i = 0; i < items.size() && i < static_cast<size_t>(kBannerSizeCount); ++i) {
            items[i].bannerName = kBannerSizes[i].name;
            items[i].bannerWidth = static_cast<int>(kBannerSizes[i].width);
            items[i].bannerHeight = static_cast<int>(kBannerSizes[i].height);
        }
        break;
    }
    case kBrushGallery: {
        // The thumbnails are read only after the run that renders them has ended.
        auto& brushes = const_cast<PresetBrushRenderThread&>(m_brushes);
        brushes.WaitUntilRendered();
        for (int i = 0; i < brushes.BuiltCount(); ++i) {
            PresetGalleryItem entry;
            entry.picture = &brushes.Thumbnail(i);
            items.push_back(entry);
        }
        break;
    }
    default:
        break;
    }
    return items;
}

const ElementPreset* CodeBuiltPresetSource::PresetOf(int firstCommand, int index) const
{
    return PresetAt(List(firstCommand), index);
}

const CustomBrushStyle* CodeBuiltPresetSource::PresetBrushOf(int index) const
{
    return m_brushes.Brush(index);
}

void CodeBuiltPresetSource::SetBrushTint(COLORREF colour, uint8_t alpha)
{
    m_brushes.SetTintPaint(colour, alpha);
}

std::unique_ptr<PresetGallerySource> MakeCodeBuiltPresetSource(HWND window)
{
    auto source = std::make_unique<CodeBuiltPresetSource>();
    source->Build(window);
    return source;
}
