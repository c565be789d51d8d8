#include "targets/svgimport/SvgImportState.h"

#include "document/bases/Element.h"
#include "document/paths/EditablePath.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/strokes/EraseStroke.h"
#include "foundation/markup/LXmlNode.h"
#include "imaging/LImage.h"
#include "targets/svgimport/SvgImportIndex.h"
#include "targets/svgimport/SvgImportPaints.h"
#include "targets/svgimport/SvgImportRequest.h"
#include "targets/svgimport/SvgImportValues.h"

#include <cwchar>
#include <memory>
#include <new>

struct SvgElementCopy {
    SvgElementCopy* next = nullptr;
    LXmlNode node;
};

namespace {

void CopyId(wchar_t* out, const wchar_t* from, size_t count)
{
    if (count > kSvgImportTextSize - 1)
        count = kSvgImportTextSize - 1;
    std::wmemcpy(out, from, count);
    out[count] = 0;
}

// The mask id of a reference value: the text between the first "#" and the last character.
void AddMaskLink(SvgImportRequest& request, const wchar_t* value, Element* element)
{
    if (!value || !value[0])
        return;
    const wchar_t* hash = std::wcschr(value, L'#');
    if (!hash)
        return;
    const size_t length = std::wcslen(hash + 1);
    if (length < 1)
        return;
    auto* link = new (std::nothrow) SvgMaskLink;
    if (!link)
        return;
    CopyId(link->id, hash + 1, length - 1);
    link->element = element;
    link->next = request.maskLinks;
    request.maskLinks = link;
}

// matrix(a,b,c,d,e,f) of "transform" into the row-vector matrix; fewer values leave the identity.
void ReadEraseTransform(const LXmlNode& element, LMatrix4& transform)
{
    transform.SetIdentity();
    LArray<float> values;
    if (!ParseFunctionArgs(element.GetAttribute(L"transform", L""), L"matrix", values) || values.count < 6)
        return;
    transform.m[0] = values[0];
    transform.m[1] = values[1];
    transform.m[4] = values[2];
    transform.m[5] = values[3];
    transform.m[12] = values[4];
    transform.m[13] = values[5];
}

} // namespace

SvgImportRequest::~SvgImportRequest()
{
    while (Element* element = pendingHead) {
        pendingHead = element->next;
        delete element;
    }
    FreeMaskLinks(*this);
    DeleteSvgImportIndex(index);
    index = nullptr;
    while (elementStack)
        PopElementCopy(*this);
    while (SvgSymbolImage* entry = symbolImages) {
        symbolImages = entry->next;
        delete entry->image;
        delete entry;
    }
}

bool AddImportedElement(SvgImportRequest& request, Element* element)
{
    if (!element)
        return false;
    Project* project = request.project;
    Layer* layer = project ? project->GetLastLayer() : nullptr;
    if (!layer) {
        delete element;
        return false;
    }
    if (!request.batching) {
        project->AddElement(element, layer, false, false, nullptr);
        return true;
    }
    element->SetUndoList(&project->history);
    element->next = nullptr;
    if (request.pendingTail)
        request.pendingTail->next = element;
    else
        request.pendingHead = element;
    request.pendingTail = element;
    return true;
}

void FlushImportedElements(SvgImportRequest& request)
{
    Element* head = request.pendingHead;
    request.pendingHead = request.pendingTail = nullptr;
    Project* project = request.project;
    Layer* layer = project ? project->GetLastLayer() : nullptr;
    if (!head || !layer)
        return;
    // The layer links the first element (walking to its end once); the rest stay chained behind it.
    Element* rest = head->next;
    layer->AppendElement(head);
    head->next = rest;
    project->InvalidateComposite();
    project->history.RequestRecoveryCopy();
}

bool PushElementCopy(SvgImportRequest& request, const LXmlNode& element)
{
    auto* entry = new (std::nothrow) SvgElementCopy;
    if (!entry)
        return false;
    // Only the name and the id are ever asked of an entry: copying the content too would copy a
    // layer group (or the whole document) once per level entered.
    const wchar_t* id = element.GetAttribute(L"id", nullptr);
    if ((element.name && !entry->node.SetName(element.name)) || (id && !entry->node.SetAttribute(L"id", id))) {
        delete entry;
        return false;
    }
    entry->next = request.elementStack;
    request.elementStack = entry;
    return true;
}

void PopElementCopy(SvgImportRequest& request)
{
    if (SvgElementCopy* entry = request.elementStack) {
        request.elementStack = entry->next;
        delete entry;
    }
}

const LXmlNode* TopElementCopy(const SvgImportRequest& request)
{
    return request.elementStack ? &request.elementStack->node : nullptr;
}

void RegisterMaskLinks(SvgImportRequest& request, const LXmlNode* group, const LXmlNode& element, Element* newElement)
{
    AddMaskLink(request, element.GetAttribute(L"mask", nullptr), newElement);
    if (group) {
        AddMaskLink(request, group->GetAttribute(L"mask", nullptr), newElement);
        AddMaskLink(request, group->GetAttribute(L"qib:parentmaskid", nullptr), newElement);
    }
}

void FreeMaskLinks(SvgImportRequest& request)
{
    while (SvgMaskLink* link = request.maskLinks) {
        request.maskLinks = link->next;
        delete link;
    }
}

bool AddSymbolImage(SvgImportRequest& request, const LXmlNode& imageElement)
{
    if (!request.symbolId[0])
        return false;
    std::unique_ptr<LImage> image(new (std::nothrow) LImage);
    auto* entry = new (std::nothrow) SvgSymbolImage;
    if (!image || !entry || !DecodeImageHref(imageElement, *image)) {
        delete entry;
        return false;
    }
    std::wcscpy(entry->id, request.symbolId);
    entry->image = image.release();
    entry->next = request.symbolImages;
    request.symbolImages = entry;
    return true;
}

LImage* TakeSymbolImage(SvgImportRequest& request, const wchar_t* id)
{
    for (SvgSymbolImage** slot = &request.symbolImages; *slot; slot = &(*slot)->next) {
        SvgSymbolImage* entry = *slot;
        if (id && std::wcscmp(entry->id, id) == 0) {
            *slot = entry->next;
            LImage* image = entry->image;
            delete entry;
            return image;
        }
    }
    return nullptr;
}

bool AddEraseStrokeFromPath(SvgImportRequest& request, const LXmlNode& element, EditablePath* path, float widthOverride)
{
    std::unique_ptr<EditablePath> owned(path);
    const LXmlNode* mask = TopElementCopy(request);
    const wchar_t* maskId = mask ? mask->GetAttribute(L"id", nullptr) : nullptr;
    if (!owned || !maskId || !maskId[0] || !request.project)
        return false;
    bool linked = false;
    for (const SvgMaskLink* link = request.maskLinks; link && !linked; link = link->next)
        linked = std::wcscmp(link->id, maskId) == 0;
    if (!linked)
        return false;
    float width = widthOverride;
    if (widthOverride == -1.0f) {
        width = 0.0f;
        GetAttrFloat(element, L"stroke-width", width);
    }
    const bool area = element.GetAttribute(L"fill-rule", nullptr) != nullptr;
    LColor fill{0, 255};
    const bool clear = area && ParseRgbColour(element, L"fill", fill) && fill.colour == 0xFFFFFFu && fill.alpha == 255;
    LGdipPath outline;
    owned->BuildGdipPath(outline);
    const Project& project = *request.project;
    EraseStroke stroke(*owned, width, 0.0f, project.GetBackgroundColorRef(),
                       static_cast<uint8_t>(project.background >> 24), &outline, nullptr, area, clear);
    ReadEraseTransform(element, stroke.transform);
    bool added = false;
    for (const SvgMaskLink* link = request.maskLinks; link; link = link->next) {
        if (std::wcscmp(link->id, maskId) != 0 || !link->element)
            continue;
        if (request.eraseStrokesAdded >= kSvgImportMaxEraseStrokes)
            break;
        // The walk hands an element all its strokes at the end: one at a time copies its record each time.
        if (request.index)
            QueueEraseStroke(*request.index, link->element, stroke);
        else
            link->element->AddEraseStroke(stroke, false, nullptr);
        ++request.eraseStrokesAdded;
        added = true;
    }
    return added;
}
