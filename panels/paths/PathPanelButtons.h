#pragma once
// What the Bezier and poly-line panels share: a create button that needs two anchors, a remove button
// that needs one, and the removal the remove button asks for, carried out when the host next loads the
// panel from the tool.
#include <cstdint>

class BezierTool;
class Tool;

struct PathPanelButtons {
    bool pendingRemove = false;
    bool createEnabled = false;
    bool removeEnabled = false;

    // The tool as a path tool (the Bezier family), or null. A pending removal clears the tool's points
    // (one undoable step) and is cleared; the states follow the anchor count.
    BezierTool* Load(Tool* tool);
};
