#pragma once
// The bookkeeping of the walk over the program's own SVG: adding elements to the last layer, the stack
// of entered elements, the pictures of symbols and the masks turned back into erase strokes of the
// elements that name them.
#include <cstdint>

class Element;
class EditablePath;
class LImage;
class LXmlNode;
struct SvgImportRequest;

// Erase strokes one import adds at most; a mask named by many elements cannot multiply past it.
constexpr uint32_t kSvgImportMaxEraseStrokes = 20000;

// Adds the element to the project's last layer without an undo record (while the request is batching,
// to its pending chain, which FlushImportedElements joins to the last layer); false (the element
// deleted) without a project or a layer.
bool AddImportedElement(SvgImportRequest& request, Element* element);
// Joins the pending chain to the end of the last layer in one step.
void FlushImportedElements(SvgImportRequest& request);

// Pushes a copy of the XML element's name and id (all that the walk asks of it); false when it cannot
// be had.
bool PushElementCopy(SvgImportRequest& request, const LXmlNode& element);
// Removes and destroys the newest copy.
void PopElementCopy(SvgImportRequest& request);
// The newest copy, or null.
const LXmlNode* TopElementCopy(const SvgImportRequest& request);

// Records the masks that the element's "mask", its group's "mask" and its group's "qib:parentmaskid"
// name (the text after the first "#", less the last character) as links to the new element.
void RegisterMaskLinks(SvgImportRequest& request, const LXmlNode* group, const LXmlNode& element, Element* newElement);
// Frees the links; the elements stay.
void FreeMaskLinks(SvgImportRequest& request);

// Inside a symbol: the element's embedded PNG kept under the symbol's id. False when outside a symbol
// or the picture does not decode.
bool AddSymbolImage(SvgImportRequest& request, const LXmlNode& imageElement);
// Takes the newest picture kept under the id out of the list (the caller deletes it); null when none.
LImage* TakeSymbolImage(SvgImportRequest& request, const wchar_t* id);

// Inside a mask (the top of the element stack): the path (owned from here, deleted in every case)
// becomes an erase stroke of every element linked to the mask's id, in the background colour. The width
// is widthOverride unless it is -1, else "stroke-width"; "fill-rule" makes it an area stroke, and an
// opaque white fill beside it a clearing one; "matrix(a,b,c,d,e,f)" of "transform" is its transform.
// While the request has an index (the walk of the program's own SVG) the strokes wait there until the
// walk ends. False when the mask has no id, no element names it, or the import's cap on erase strokes
// is reached.
bool AddEraseStrokeFromPath(SvgImportRequest& request, const LXmlNode& element, EditablePath* path,
                            float widthOverride);
