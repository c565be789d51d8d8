#include "document/bases/ElementPreset.h"

#include "document/drawing/DrawGroupScope.h"
#include "document/drawing/DrawTarget.h"
#include "document/bases/Element.h"
#include "document/bases/RasterTargetMaker.h"
#include "foundation/memory/LObjectChain.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"

ElementPreset::ElementPreset(int32_t pictureWidth, int32_t pictureHeight, Element* firstElement,
                             const wchar_t* presetName)
        : first(firstElement), width(pictureWidth), height(pictureHeight), name(presetName)
{
    picture = CreateRasterTarget(width, height);
    if (first)
        first->next = nullptr;
}

ElementPreset::ElementPreset(const ElementPreset& other)
        : width(other.width), height(other.height), scale(other.scale), name(other.name), offsetX(other.offsetX),
          offsetY(other.offsetY), background(other.background)
{
    picture = CreateRasterTarget(width, height);
    for (const Element* element = other.first; element; element = element->next) {
        Element* clone = element->Clone();
        if (!clone)
            continue;
        clone->next = first;
        first = clone;
    }
}

ElementPreset::~ElementPreset()
{
    DestroyDrawTarget(picture);
    DeleteObjectChain(first, &Element::next);
}

void ElementPreset::Append(Element* element)
{
    if (!element)
        return;
    element->next = nullptr;
    Element** link = &first;
    while (*link)
        link = &(*link)->next;
    *link = element;
}

int ElementPreset::Render(int* status, LTaskContext* task)
{
    int local = 0;
    int* result = status ? status : &local;
    if (!picture) {
        *result = 2;
        return 2;
    }
    LNullTaskContext quiet;
    LTaskContext* context = task ? task : &quiet;

    picture->DrawBackground(result, background.ToArgb());
    const uint32_t count = CountObjectChain(first, &Element::next);
    DrawGroupScope translation;
    DrawGroupScope scaling;
    DrawTarget* scaled = scaling.BeginScale(translation.BeginTranslate(picture, offsetX, offsetY), scale, scale);
    const RasterTargetMaker& maker = GetRasterTargetMaker();
    // A picture that cannot open the groups draws nothing.
    int outcome = scaled ? 0 : 2;
    uint32_t drawn = 0;
    for (Element* element = scaled ? first : nullptr; element; element = element->next) {
        if (!element->visible)
            continue;
        // Presets draw every element at its canvas position.
        if (maker.setElementTile)
            maker.setElementTile(scaled, false);
        LProgressRange range(context, static_cast<double>(drawn) / count, 1.0 / count);
        ++drawn;
        element->DrawVector(&outcome, &range, scaled);
        range.SetProgress(1.0);
        if (outcome != 0)
            break;
        if (context->IsStopRequested()) {
            outcome = 1;
            break;
        }
    }
    scaling.End();
    translation.End();
    picture->ApplyTransform();
    *result = outcome;
    return outcome;
}
