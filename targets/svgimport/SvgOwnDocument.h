#pragma once
// The walk over an SVG document of the program's own dialect: the background, one layer per layer
// group, every element made back by the converters (SvgOwnElements.h), rich text assembled from the
// lines of a text box, pixel-art cells gathered into pixel-art elements, the pictures of symbols kept
// for custom-brush strokes, and masks entered so that their paths become erase strokes.
#include "document/drawing/DrawingRecords.h"

#include <vector>

class LXmlNode;
class RichTextProperties;
struct SvgImportRequest;

// The "svg" element among the document node's children; null when there is none.
const LXmlNode* FindSvgRoot(const LXmlNode& document);
// The root declares the program's own namespace exactly.
bool IsOwnSvgRoot(const LXmlNode& root);

// Rebuilds the request's project from the root: its canvas must already have the root's size. The
// lists of the walk are freed at the end; result 0 (the walk reports no failure of single elements).
int ImportOwnSvgDocument(SvgImportRequest& request, const LXmlNode& root);

// Converts the children of group, from the child first (null: from the group's first child), into the
// last layer of the request's project.
void ImportSvgChildren(SvgImportRequest& request, const LXmlNode& group, const LXmlNode* first = nullptr);

// One "text" element as a run appended to the record, its layout box shifted by the group's translation
// (tx, ty); a copy carrying "filter" is skipped (true, no run). False when a required value is missing.
bool AppendSvgTextRun(const LXmlNode& text, RichTextProperties& record, bool first, float tx, float ty);
// The box of a text box from its group and first "text" child, moved by the group's "translate", with
// the group's alignment; the translation is answered for the runs.
void BeginSvgTextBox(const LXmlNode& group, const LXmlNode& firstText, RichTextProperties& record, float& tx,
                     float& ty);

// The cell a pixel-art path writes: the first point of its "d" and its "stroke" colour. False when a part
// is missing.
bool ReadPixelCell(const LXmlNode& element, std::vector<PixelCell>& cells);
// One pixel-art element of the cells (sorted by row, the first cell at a place kept) added to the last
// layer; the list is emptied.
void FlushPixelArt(SvgImportRequest& request, std::vector<PixelCell>& cells);
