// The walk over a document of the program's own SVG dialect.
#include "targets/svgimport/SvgOwnDocument.h"

#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "foundation/markup/LXmlNode.h"
#include "targets/svg/SvgExportTarget.h"
#include "targets/svgimport/SvgImportIndex.h"
#include "targets/svgimport/SvgImportRequest.h"
#include "targets/svgimport/SvgImportState.h"
#include "targets/svgimport/SvgImportValues.h"
#include "targets/svgimport/SvgOwnElements.h"
#include "targets/svgimport/SvgOwnShared.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/RichTextProperties.h"

#include <cwchar>
#include <memory>
#include <new>

namespace {

bool IsBackground(const LXmlNode& element)
{
    const wchar_t* id = element.GetAttribute(L"id", nullptr);
    return id && std::wcscmp(id, L"background") == 0;
}

// The background rect's colour and opacity become the project's background; a fill that is not an rgb
// colour leaves it as it is.
void ReadBackground(SvgImportRequest& request, const LXmlNode& element)
{
    LColor colour{0, 255};
    if (!request.project || !ParseRgbColour(element, L"fill", colour))
        return;
    request.project->SetBackgroundColor(colour.colour, GetAttrAlpha(element, L"fill-opacity", 1.0f), false, nullptr);
}

// The pixel-art run being gathered: cells of one "qib:pixelpathid".
struct PixelRun {
    std::vector<PixelCell> cells;
    int32_t id = 0;
    bool open = false;
};

// The rich text the "text" children of one group make.
struct TextBox {
    std::unique_ptr<RichTextProperties> record;
    float tx = 0.0f;
    float ty = 0.0f;
};

// A group entered: pushed for the converters to see, converted, popped.
void ImportEnteredGroup(SvgImportRequest& request, const LXmlNode& group)
{
    if (!PushElementCopy(request, group))
        return;
    ImportSvgChildren(request, group);
    PopElementCopy(request);
}

void ImportSymbol(SvgImportRequest& request, const LXmlNode& symbol)
{
    request.symbolId[0] = 0;
    GetAttrText(symbol, L"id", request.symbolId);
    if (!request.symbolId[0])
        return;
    if (PushElementCopy(request, symbol)) {
        ImportSvgChildren(request, symbol);
        PopElementCopy(request);
    }
    request.symbolId[0] = 0;
}

void ImportTextLine(const LXmlNode& group, const LXmlNode& text, TextBox& box)
{
    const bool first = !box.record;
    if (first) {
        box.record.reset(new (std::nothrow) RichTextProperties);
        if (!box.record)
            return;
        BeginSvgTextBox(group, text, *box.record, box.tx, box.ty);
    }
    AppendSvgTextRun(text, *box.record, first, box.tx, box.ty);
}

void FinishTextBox(SvgImportRequest& request, const LXmlNode& group, TextBox& box)
{
    if (!box.record)
        return;
    auto* element = new (std::nothrow) RichTextElement(*box.record);
    // Only the group's masks count: an element without attributes names none.
    const LXmlNode none;
    AddConvertedElement(request, &group, none, element);
}

// A crayon is written as two stamp groups over one path (only its symbol between them); the second is
// the same stroke.
bool IsSecondCrayonGroup(const LXmlNode& child, const LXmlNode* previous)
{
    if (!previous || !IsStampKind(child, L"crayon"))
        return false;
    const wchar_t* path = child.GetAttribute(L"qib:path", nullptr);
    const wchar_t* before = previous->GetAttribute(L"qib:path", nullptr);
    return path && before && std::wcscmp(path, before) == 0;
}

void ImportChild(SvgImportRequest& request, const LXmlNode& group, const LXmlNode& child, PixelRun& run, TextBox& box)
{
    const wchar_t* name = child.name;
    const bool isGroup = std::wcscmp(name, L"g") == 0;
    const bool isPath = std::wcscmp(name, L"path") == 0;
    if (isGroup || isPath) {
        // Pixel cells carry a segment list too; their kind decides first.
        if (IsStampKind(child, L"pixel")) {
            int32_t id = 0;
            if (GetAttrInt(child, L"qib:pixelpathid", id)) {
                run.id = id;
                run.open = ReadPixelCell(child, run.cells);
            }
        } else if (PresentAttribute(child, L"qib:path") || isPath) {
            ImportSvgPath(request, child, &group);
        } else if (!child.GetAttribute(L"filter", nullptr)) {
            ImportEnteredGroup(request, child);
        }
    } else if (std::wcscmp(name, L"text") == 0) {
        ImportTextLine(group, child, box);
    } else if (std::wcscmp(name, L"rect") == 0) {
        ImportSvgRect(request, child, &group);
    } else if (std::wcscmp(name, L"ellipse") == 0) {
        ImportSvgEllipse(request, child, &group);
    } else if (std::wcscmp(name, L"polygon") == 0) {
        ImportSvgPolygon(request, child, &group);
    } else if (std::wcscmp(name, L"line") == 0) {
        ImportSvgLine(request, child, &group);
    } else if (std::wcscmp(name, L"image") == 0) {
        if (request.symbolId[0])
            AddSymbolImage(request, child);
        else
            ImportSvgImage(request, child, &group);
    } else if (std::wcscmp(name, L"symbol") == 0) {
        ImportSymbol(request, child);
    } else if (std::wcscmp(name, L"mask") == 0) {
        ImportEnteredGroup(request, child);
    }
    // Anything else (defs, gradients, patterns, filters, use, stray tspan) is read when named.
}

} // namespace

const LXmlNode* FindSvgRoot(const LXmlNode& document)
{
    if (HasElementName(document, L"svg"))
        return &document;
    for (const LXmlNode* child = document.firstChild; child; child = child->next) {
        if (child->name && HasElementName(*child, L"svg"))
            return child;
    }
    return nullptr;
}

bool IsOwnSvgRoot(const LXmlNode& root)
{
    const wchar_t* space = root.GetAttribute(L"xmlns:qib", nullptr);
    return space && std::wcscmp(space, kSvgQibNamespace) == 0;
}

void ImportSvgChildren(SvgImportRequest& request, const LXmlNode& group, const LXmlNode* first)
{
    PixelRun run;
    TextBox box;
    const LXmlNode* crayon = nullptr; // the last crayon group, while only symbols follow it
    for (const LXmlNode* child = first ? first : group.firstChild; child; child = child->next) {
        if (!child->name)
            continue;
        if (IsBackground(*child)) {
            ReadBackground(request, *child);
            continue;
        }
        if (PresentAttribute(*child, L"qib:accessory"))
            continue;
        int32_t cellId = 0;
        const bool hasCellId = GetAttrInt(*child, L"qib:pixelpathid", cellId);
        if (run.open && (!hasCellId || cellId != run.id))
            FlushPixelArt(request, run.cells);
        run.open = false;
        if (!IsSecondCrayonGroup(*child, crayon))
            ImportChild(request, group, *child, run, box);
        if (IsStampKind(*child, L"crayon"))
            crayon = child;
        else if (!HasElementName(*child, L"symbol"))
            crayon = nullptr;
    }
    FlushPixelArt(request, run.cells);
    FinishTextBox(request, group, box);
}

int ImportOwnSvgDocument(SvgImportRequest& request, const LXmlNode& root)
{
    if (!request.index)
        request.index = NewSvgImportIndex();
    if (!PushElementCopy(request, root))
        return 2;
    // Elements are chained and joined to their layer once per layer: adding them one by one walks the
    // layer every time.
    request.batching = 1;
    bool firstLayer = true;
    for (const LXmlNode* child = root.firstChild; child; child = child->next) {
        if (!child->name)
            continue;
        if (IsBackground(*child)) {
            ReadBackground(request, *child);
            continue;
        }
        const wchar_t* layerName = child->GetAttribute(L"class", nullptr);
        if (!HasElementName(*child, L"g") || !layerName || !layerName[0]) {
            // Anything but a layer group: the rest of the root goes into the last layer as it is.
            ImportSvgChildren(request, root, child);
            break;
        }
        Project* project = request.project;
        if (firstLayer) {
            if (project && project->layers)
                project->RenameLayer(project->layers, layerName, false);
            firstLayer = false;
        } else if (project) {
            FlushImportedElements(request);
            project->AddLayer(new (std::nothrow) Layer(layerName), false, nullptr, false);
        }
        ImportEnteredGroup(request, *child);
    }
    if (request.index)
        ApplyQueuedEraseStrokes(*request.index);
    FlushImportedElements(request);
    request.batching = 0;
    PopElementCopy(request);
    FreeMaskLinks(request);
    return 0;
}
