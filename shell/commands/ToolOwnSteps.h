// The undo steps a tool keeps for itself while it is current: the Bezier and poly-line tools (kinds 21
// and 25) and the curved-text tool (kind 13) when it is built on the path widget, through the widget's
// own undo list, and the pixel brush (kind 31) through its cell history. Undo and Redo reach these
// steps before the project's history, and the captions of Undo and Redo name them.
#pragma once

#include "document/history/UndoAction.h"

class Tool;

// Which kinds count: the refresh and the Undo command count the curved-text tool, the explanation of
// a refused Undo or Redo does not.
enum class OwnStepKinds { PathAndPixel, PathPixelAndCurvedText };

struct ToolOwnSteps {
    bool keepsSteps = false; // the tool is of a kind that keeps its own steps
    bool canUndo = false;
    bool canRedo = false;
    wchar_t undoName[kUndoNameSize] = {};
    wchar_t redoName[kUndoNameSize] = {};
};

// Reads the tool's own steps; all false (and empty names) for null and for the other kinds.
ToolOwnSteps ReadToolOwnSteps(const Tool* tool, OwnStepKinds kinds);
