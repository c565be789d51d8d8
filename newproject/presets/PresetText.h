// Fonts and text measures of the code-built presets: the face a preset asks for when it is installed
// (else Arial), and typographic measures of a text on a 1 x 1 pixel image.
#pragma once

#include "foundation/text/LFontDesc.h"
#include "imaging/LImage.h"

#include <memory>

class LImageGraphics;

// The face when an installed family of that name exists (compared without case), else "Arial".
const wchar_t* InstalledFontOrArial(const wchar_t* face);

// Measures texts in world units. GDI+ must be started; without it every measure is 0 x 0.
class PresetTextMeasure {
public:
    PresetTextMeasure();
    ~PresetTextMeasure();
    PresetTextMeasure(const PresetTextMeasure&) = delete;
    PresetTextMeasure& operator=(const PresetTextMeasure&) = delete;

    // Width and height of the text (line feeds break lines) in the face at the size in world units
    // with the LFontDesc style bits.
    void Measure(const wchar_t* text, const wchar_t* face, float size, uint32_t style, float& width, float& height);

private:
    LImage m_scratch;
    std::unique_ptr<LImageGraphics> m_graphics;
};
