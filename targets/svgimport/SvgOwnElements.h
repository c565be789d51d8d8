#pragma once
// The converters of the program's own SVG: one SVG element of the dialect made back into the project
// element it was written from (its kind in "qib:stamp", its geometry in "qib:path" or "qib:bounds", its
// effects in the effect attributes), added to the last layer; inside a mask, paths and dots become erase
// strokes of the elements that name the mask. Each takes the element and the group holding it (where the
// definitions it names are found) and answers true when the element was handled (skipping included),
// false when nothing was made.
class EditablePath;
class LXmlNode;
struct CustomBrushStyle;
struct SvgImportRequest;

// "path" elements and groups carrying "qib:path": freehand strokes by "qib:stamp", custom-brush strokes
// with their symbol's picture, pens, filled paths; inside a mask, erase strokes.
bool ImportSvgPath(SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group);
bool ImportSvgRect(SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group);
// Inside a mask, an erase dot as wide as the ellipse.
bool ImportSvgEllipse(SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group);
// Three points with a right angle (within a degree) make a triangle whose kind is the corner where the
// right angle sits; others a polygon of as many sides.
bool ImportSvgPolygon(SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group);
bool ImportSvgLine(SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group);
// An image outside a symbol: embedded PNG or a plain file name beside the SVG file.
bool ImportSvgImage(SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group);

// "qib:path" (the segment list of the dialect) into the path's anchors; false when it is absent or empty.
bool ReadQibPath(const LXmlNode& element, EditablePath& path);
// The stamp attributes of a custom-brush group into the style; false unless the element is a "g".
bool ReadStampStyle(CustomBrushStyle& style, const LXmlNode& element);
