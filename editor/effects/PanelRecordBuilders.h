// Property records of new elements built from the option panels of the editor's side bar.
#pragma once

#include "editor/effects/EffectExchange.h"

class CustomBrushProperties;
class TextProperties;

// The editor's side bar as the record builders see it: its tool panel host, with the effect panels,
// and the text options panel when the side bar has one.
class EditorSideBar {
public:
    virtual ~EditorSideBar() = default;
    virtual const EffectPanelHost& GetToolPanelHost() const = 0;
    // Overwrites the record with the text options panel's values; false, the record untouched, when
    // the side bar has no text options panel.
    virtual bool ReadTextOptionsPanel(TextProperties& record) const = 0;
};

// Resets out to the default text record, overwrites it with the text options panel's values when that
// panel exists, then takes the drop shadow and bevel of the effect panels into it
// (CopyShadowAndBevelFromPanels, which changes nothing unless an effect panel is current). Returns out.
TextProperties& BuildTextPropertiesFromPanels(TextProperties& out, const EditorSideBar& sideBar);

// The custom-brush tool as the record builders see it: it builds its stroke record from the colour and
// stamp panels of the tool panel host it is handed.
class CustomBrushRecordBuilder {
public:
    virtual ~CustomBrushRecordBuilder() = default;
    virtual void BuildCustomBrushProperties(const EffectPanelHost& host, CustomBrushProperties& out) const = 0;
};

// Hands the side bar's tool panel host to the tool, which builds out from the panels. Returns out.
CustomBrushProperties& BuildCustomBrushPropertiesFromPanels(CustomBrushProperties& out, const EditorSideBar& sideBar,
                                                            const CustomBrushRecordBuilder& tool);
