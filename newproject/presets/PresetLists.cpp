#include "newproject/presets/CodeBuiltPresets.h"

#include "document/bases/Element.h"

#include <algorithm>
#include <new>

int FitPresetItem(ElementPreset& item, float factor, int32_t width, int32_t height, LColor background,
                  const LRectF& content)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float boxWidth = content.Width();
    const float boxHeight = content.Height();
    const float margin = h / 9.0f;
    float s = std::min(w / (boxWidth + 2.0f * margin), h / (boxHeight + 2.0f * margin));
    float x = margin * s;
    float y = h / 2.0f - s * (margin + boxHeight) / 2.0f;
    if (factor != 1.0f) {
        x += (1.0f - factor) * s * boxWidth / 2.0f;
        y += (1.0f - factor) * s * boxHeight / 2.0f;
        s *= factor;
    }
    item.scale = s;
    item.offsetX = x;
    item.offsetY = y;
    item.background = background;
    int status = 0;
    return item.Render(&status, nullptr);
}

bool AppendRendered(ElementPreset*& list, ElementPreset* item, int status)
{
    if (!item)
        return false;
    if (status != 0) {
        delete item;
        return false;
    }
    ElementPreset** link = &list;
    while (*link)
        link = &(*link)->next;
    item->next = nullptr;
    *link = item;
    return true;
}

bool RenderAndAppend(ElementPreset*& list, ElementPreset* item)
{
    if (!item)
        return false;
    int status = 0;
    item->Render(&status, nullptr);
    return AppendRendered(list, item, status);
}

ElementPreset* NewPresetItem(int32_t width, int32_t height, Element* first, const wchar_t* name)
{
    if (!first)
        return nullptr;
    auto* item = new (std::nothrow) ElementPreset(width, height, first, name);
    if (!item)
        delete first;
    return item;
}

void FreePresetList(ElementPreset*& list)
{
    while (list) {
        ElementPreset* next = list->next;
        delete list;
        list = next;
    }
}

uint32_t CountPresets(const ElementPreset* list)
{
    uint32_t n = 0;
    for (; list; list = list->next)
        ++n;
    return n;
}

const ElementPreset* PresetAt(const ElementPreset* list, int index)
{
    if (index < 0)
        return nullptr;
    for (; list && index > 0; --index)
        list = list->next;
    return list;
}
