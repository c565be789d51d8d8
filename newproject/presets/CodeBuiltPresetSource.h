// The editor's preset galleries filled with the code-built presets and the preset brushes: the lists
// are built once, when the source is made for the editor's window, and live as long as the source.
#pragma once

#include "editor/galleries/PresetGalleries.h"
#include "newproject/presets/PresetBrushes.h"

#include <memory>

class CodeBuiltPresetSource : public PresetGallerySource {
public:
    CodeBuiltPresetSource() = default;
    // Joins the brush render thread, then frees every list.
    ~CodeBuiltPresetSource() override;
    CodeBuiltPresetSource(const CodeBuiltPresetSource&) = delete;
    CodeBuiltPresetSource& operator=(const CodeBuiltPresetSource&) = delete;

    // Builds every empty list at the thumbnail sizes of the window's dialog units, in the order preset
    // brushes, buttons, texts, filled shapes, banner layouts, outline shapes.
    void Build(HWND window);

    std::vector<PresetGalleryItem> PresetsOf(int command) const override;
    const ElementPreset* PresetOf(int firstCommand, int index) const override;
    const CustomBrushStyle* PresetBrushOf(int index) const override;
    void SetBrushTint(COLORREF colour, uint8_t alpha) override;

    const ElementPreset* List(int firstCommand) const;
    PresetBrushRenderThread& Brushes() { return m_brushes; }

private:
    PresetBrushRenderThread m_brushes;
    ElementPreset* m_buttons = nullptr;
    ElementPreset* m_texts = nullptr;
    ElementPreset* m_shapes = nullptr;
    ElementPreset* m_banners = nullptr;
    ElementPreset* m_outlines = nullptr;
};

// The source of the editor's window, built (the maker the program installs for its editor).
std::unique_ptr<PresetGallerySource> MakeCodeBuiltPresetSource(HWND window);
