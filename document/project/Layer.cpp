#include "document/project/Layer.h"

#include "document/bases/Element.h"
#include "document/render/RasterStore.h"
#include "foundation/text/TextHelpers.h"

Layer::Layer(const wchar_t* layerName)
{
    CopyToBufferW(name, layerName, kLayerNameSize);
    RasterStore::RegisterHandle(&cacheHandle);
}

Layer::~Layer()
{
    // Every request naming the layer goes, and a render of it is waited for, before anything is freed.
    RasterStore::DropLayerRequests(this);
    bitmap.Free();
    while (Element* element = elements) {
        elements = element->next;
        element->next = nullptr;
        delete element;
    }
    cacheHandle.ReleaseMemory();
}

void Layer::NoteElementAdded(const Element* element)
{
    if (element->GetTypeId() == ElementTypeId::Frame)
        holdsFrame = true;
    cacheHandle.Invalidate();
}

void Layer::AppendElement(Element* element)
{
    if (!element)
        return;
    element->next = nullptr;
    Element** link = &elements;
    while (*link)
        link = &(*link)->next;
    *link = element;
    NoteElementAdded(element);
}

void Layer::AppendElementAfterLast(Element* element, Element*& last)
{
    if (!element)
        return;
    element->next = nullptr;
    if (last)
        last->next = element;
    else
        elements = element;
    last = element;
    NoteElementAdded(element);
}

void Layer::InsertElementAfter(Element* element, Element* predecessor)
{
    if (!element)
        return;
    if (!predecessor) {
        element->next = elements;
        elements = element;
    } else if (IndexOf(predecessor) >= 0) {
        element->next = predecessor->next;
        predecessor->next = element;
    } else {
        AppendElement(element);
        return;
    }
    NoteElementAdded(element);
}

Element* Layer::RemoveElement(Element* element, Element** predecessor)
{
    Element* before = nullptr;
    for (Element** link = &elements; *link; before = *link, link = &(*link)->next) {
        if (*link != element)
            continue;
        *link = element->next;
        element->next = nullptr;
        if (element->GetTypeId() == ElementTypeId::Frame)
            holdsFrame = false;
        cacheHandle.Invalidate();
        if (predecessor)
            *predecessor = before;
        return element;
    }
    if (predecessor)
        *predecessor = nullptr;
    return nullptr;
}

uint32_t Layer::CountElements() const
{
    uint32_t count = 0;
    for (const Element* element = elements; element; element = element->next)
        ++count;
    return count;
}

int32_t Layer::IndexOf(const Element* element) const
{
    int32_t index = 0;
    for (const Element* item = elements; item; item = item->next, ++index) {
        if (item == element)
            return index;
    }
    return -1;
}

Element* Layer::GetLastElement() const
{
    Element* last = elements;
    while (last && last->next)
        last = last->next;
    return last;
}

void Layer::SetOpacity(uint8_t value)
{
    opacity = value;
    cacheHandle.Invalidate();
    for (Element* element = elements; element; element = element->next)
        element->cacheHandle.Invalidate();
}

bool Layer::InvalidateElement(Element* element)
{
    if (!element || IndexOf(element) < 0)
        return false;
    element->cacheHandle.Invalidate();
    cacheHandle.Invalidate();
    return true;
}

uint32_t Layer::CountVisibleBlended() const
{
    uint32_t count = 0;
    for (const Element* element = elements; element; element = element->next) {
        if (element->visible && element->GetBlendMode() != 0)
            ++count;
    }
    return count;
}

uint32_t Layer::CountVisibleSketches() const
{
    uint32_t count = 0;
    for (const Element* element = elements; element; element = element->next) {
        if (element->visible && element->GetTypeId() == ElementTypeId::SketchImage)
            ++count;
    }
    return count;
}

void Layer::RequestElementRenders(const LRectF& rect)
{
    for (Element* element = elements; element; element = element->next) {
        if (CompareWideStrings(element->GetTypeKey(), kPixelArtBrushTypeKey) == 0) {
            element->EnsureCached(rect);
            continue;
        }
        LRectF bounds;
        element->GetBounds(bounds);
        element->EnsureCached(LRectF{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top});
    }
}
