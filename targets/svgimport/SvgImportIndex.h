#pragma once
// What the walk of the program's own SVG looks up again and again: the ids of each group's children
// (indexed once per group, as a group may hold thousands of elements naming definitions beside them)
// and the paints of pattern definitions (decoded once per definition however many elements use it).
class Element;
class LXmlNode;
class PaintValue;
struct EraseStroke;
struct SvgImportIndex;

// A new empty index (null when memory runs out); freed with DeleteSvgImportIndex.
SvgImportIndex* NewSvgImportIndex();
void DeleteSvgImportIndex(SvgImportIndex* index);

// The first direct child of group whose "id" equals id exactly; null when none. The group's children
// are indexed at the first look-up; the document must not change while the index lives.
const LXmlNode* FindIndexedChildById(SvgImportIndex& index, const LXmlNode& group, const wchar_t* id);

// The paint decoded before for the definition: true when there is an entry (paint null when the
// decoding failed).
bool FindCachedPattern(const SvgImportIndex& index, const LXmlNode& definition, const PaintValue*& paint);
// Keeps a copy of the paint (null for a failed decoding) for the definition.
void CachePattern(SvgImportIndex& index, const LXmlNode& definition, const PaintValue* paint);

// Keeps a copy of the stroke for the element (false when it cannot be had); ApplyQueuedEraseStrokes
// hands each element its strokes in one change, in the order they were queued.
bool QueueEraseStroke(SvgImportIndex& index, Element* element, const EraseStroke& stroke);
void ApplyQueuedEraseStrokes(SvgImportIndex& index);
