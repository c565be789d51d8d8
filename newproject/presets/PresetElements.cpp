#include "newproject/presets/PresetElements.h"

#include "elements/RectangleElement.h"
#include "foundation/text/LFontDesc.h"
#include "text/elements/RichTextElement.h"

#include <new>

Element* NewPresetRectangle(const LRectF& bounds, const PaintValue* fill, const PaintValue& stroke, float strokeWidth,
                            float cornerRadius)
{
    RectangleProperties record;
    record.bounds = bounds;
    record.SetFillPaint(fill);
    record.stroke = stroke;
    record.strokeWidth = strokeWidth;
    record.cornerRadius = cornerRadius;
    return new (std::nothrow) RectangleElement(record);
}

TextRun* NewPresetRun(const wchar_t* text, const wchar_t* face, float size, uint32_t style, LColor colour,
                      const LRectF& at)
{
    auto* run = new (std::nothrow) TextRun();
    if (!run)
        return nullptr;
    run->SetFace(face);
    run->fontSize = size;
    run->bold = (style & LFontDesc::StyleBold) ? 1 : 0;
    run->italic = (style & LFontDesc::StyleItalic) ? 1 : 0;
    run->underline = (style & LFontDesc::StyleUnderline) ? 1 : 0;
    run->colour = colour;
    run->paint = PaintValue::FromColour(colour);
    run->text.Assign(text);
    run->layoutRect = at;
    return run;
}

Element* NewPresetText(const LRectF& box, TextRun* runs)
{
    RichTextProperties record;
    record.box = box;
    if (runs) {
        record.defaultRun.CopyFrom(*runs);
        record.defaultRun.text.Assign(L"");
    }
    while (runs) {
        TextRun* next = runs->next;
        runs->next = nullptr;
        record.AppendRun(runs);
        runs = next;
    }
    return new (std::nothrow) RichTextElement(record);
}
