#include "targets/svgimport/SvgOwnShared.h"

#include "foundation/markup/LXmlNode.h"
#include "targets/svgimport/SvgImportRequest.h"
#include "targets/svgimport/SvgImportState.h"

#include <cwchar>

uint32_t CanvasWidth(const SvgImportRequest& request)
{
    return request.canvasWidth > 0 ? static_cast<uint32_t>(request.canvasWidth) : 0;
}

uint32_t CanvasHeight(const SvgImportRequest& request)
{
    return request.canvasHeight > 0 ? static_cast<uint32_t>(request.canvasHeight) : 0;
}

bool IsInsideMask(const SvgImportRequest& request)
{
    const LXmlNode* top = TopElementCopy(request);
    return top && HasElementName(*top, L"mask");
}

bool PresentAttribute(const LXmlNode& element, const wchar_t* name)
{
    const wchar_t* value = element.GetAttribute(name, nullptr);
    return value && value[0];
}

bool HasElementName(const LXmlNode& element, const wchar_t* name)
{
    return element.name && std::wcscmp(element.name, name) == 0;
}

bool AddConvertedElement(SvgImportRequest& request, const LXmlNode* group, const LXmlNode& element, Element* newElement)
{
    // Linked only once added: a link to an element that was deleted would be written through later.
    if (!AddImportedElement(request, newElement))
        return false;
    RegisterMaskLinks(request, group, element, newElement);
    return true;
}
