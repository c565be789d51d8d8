#include "targets/svgimport/SvgTextImport.h"

#include "codecs/svg/SvgItems.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LTextFormat.h"
#include "imaging/LImage.h"
#include "targets/svgimport/SvgImportRequest.h"
#include "targets/svgimport/SvgShapeImport.h"
#include "text/elements/TextElement.h"

#include <cmath>
#include <memory>
#include <new>

namespace {

// Measures runs in the record's font on a 1 x 1 picture; without the picture nothing is measured.
class SvgRunMeasurer {
public:
    SvgRunMeasurer(const TextProperties& record)
    {
        m_surface.Create(0, 1, 1);
        if (!m_surface.IsValid())
            return;
        m_graphics.reset(new (std::nothrow) LImageGraphics(m_surface));
        if (!m_graphics)
            return;
        uint32_t style = 0;
        if (record.bold)
            style |= LFontDesc::StyleBold;
        if (record.italic)
            style |= LFontDesc::StyleItalic;
        if (record.underline)
            style |= LFontDesc::StyleUnderline;
        LFontDesc font;
        font.Set(record.faceName, static_cast<float>(record.fontSize), LFontDesc::UnitWorld, style);
        m_graphics->SetFont(font);
        m_format = LTextFormat::Zeroed();
        m_format.horizontalAlignment = record.horizontalAlign;
    }

    // Width and height of the text; zero when there is no surface.
    void Measure(const wchar_t* text, float& width, float& height)
    {
        width = 0.0f;
        height = 0.0f;
        if (m_graphics)
            m_graphics->MeasureString(LRectF{0, 0, 0, 0}, m_format, &width, &height, text);
    }

private:
    LImage m_surface;
    std::unique_ptr<LImageGraphics> m_graphics;
    LTextFormat m_format;
};

} // namespace

int ConvertSvgText(const SvgTextItem& text, SvgImportRequest& request)
{
    Project* project = request.project;
    if (!project || !project->layers)
        return 0;
    TextProperties record;
    const float size = std::round(text.font.size);
    record.fontSize = size > 0.0f && size < 1.0e6f ? static_cast<uint32_t>(size) : 0u;
    record.colour = text.fillPaint.colour;
    record.SetFace(text.font.faceName);
    record.bold = (text.font.style & LFontDesc::StyleBold) ? 1 : 0;
    record.italic = (text.font.style & LFontDesc::StyleItalic) ? 1 : 0;
    record.underline = (text.font.style & LFontDesc::StyleUnderline) ? 1 : 0;
    if (text.anchor == 1 || text.anchor == 2)
        record.horizontalAlign = text.anchor;
    SvgRunMeasurer measurer(record);
    int added = 0;
    for (const SvgItem* item = text.runHead; item; item = item->next) {
        if (item->kind != kSvgTextRun)
            continue;
        const auto& run = static_cast<const SvgTextRun&>(*item);
        record.rotation = run.rotation;
        record.text.Assign(run.text);
        float width = 0, height = 0;
        measurer.Measure(run.text, width, height);
        const float x = run.x - request.viewX;
        const float y = run.y - request.viewY;
        record.box = LRectF{x, y, x + width, y + height};
        if (AddSvgElementToFirstLayer(request, new (std::nothrow) TextElement(record)))
            ++added;
    }
    return added;
}
