#pragma once
// The element a finished Bezier or poly-line path becomes: a stroke of the kind chosen in the Bezier
// panel ("pencil", "pen", "marker", "brush", "crayon", "spray") in the colour panel's stroke colour,
// with the path as drawn; the poly line is finished as a pen stroke along its straight segments.
#include "document/paths/EditablePath.h"

class Element;
class ToolPanelHost;

// A new element along a copy of the path; null for an unknown kind, a path of fewer than two anchors
// or when memory runs out. Without a host the stroke is black.
Element* MakePathToolElement(const EditablePath& path, const wchar_t* kind, const ToolPanelHost* host);
// The kind texts of the path tools, one object each: "pencil", "pen", "marker", "brush", "crayon",
// "spray" (the Bezier panel's list, in its order) and "polyline". Notifications carry these pointers
// and the editor accepts only them (compared by identity, never read from an unknown pointer).
constexpr int kPathToolKindCount = 7;
extern const wchar_t* const kPathToolKinds[kPathToolKindCount];
constexpr int kPathKindPen = 1;
constexpr int kPathKindPolyline = 6;
bool IsPathToolKind(const void* text);
// The kind text the path tools and panels name, as this library's own constant ("polyline" reads as
// "pen"); null for any other text.
const wchar_t* CanonicalPathKind(const wchar_t* kind);
