#pragma once
// Small steps the converters and the walk of the program's own SVG share.
#include "document/records/PaintValue.h"

#include <cstdint>
#include <memory>

class Element;
class LXmlNode;
struct SvgImportRequest;

// The size new paths are made with: the request's canvas, at least 0.
uint32_t CanvasWidth(const SvgImportRequest& request);
uint32_t CanvasHeight(const SvgImportRequest& request);
// The newest entered element is a "mask".
bool IsInsideMask(const SvgImportRequest& request);
// The attribute exists with a non-empty value.
bool PresentAttribute(const LXmlNode& element, const wchar_t* name);
// The element name is exactly name.
bool HasElementName(const LXmlNode& element, const wchar_t* name);
// Adds the new element to the last layer and, once it is there, records the masks that the XML element
// and its group name. False (the element deleted) when it cannot be added; null gives false.
bool AddConvertedElement(SvgImportRequest& request, const LXmlNode* group, const LXmlNode& element,
                         Element* newElement);

// A paint the readers made, deleted with DeletePaintValue.
struct SvgPaintDeleter {
    void operator()(PaintValue* paint) const { DeletePaintValue(paint); }
};
using OwnedSvgPaint = std::unique_ptr<PaintValue, SvgPaintDeleter>;
