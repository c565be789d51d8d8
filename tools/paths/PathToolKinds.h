#pragma once
// The element kinds a finished Bezier or poly-line path becomes, as the texts the Bezier panel, the
// poly-line panel and the tool registry send with notification 59: "pencil", "pen", "marker", "brush",
// "crayon", "spray" (the Bezier panel's list, in its order) and "polyline". The editor accepts only these
// objects (compared by identity, never read from an unknown pointer).
constexpr int kPathToolKindCount = 7;
extern const wchar_t* const kPathToolKinds[kPathToolKindCount];
constexpr int kPathKindPen = 1;
constexpr int kPathKindPolyline = 6;
bool IsPathToolKind(const void* text);
