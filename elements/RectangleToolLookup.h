#pragma once
// The rectangle record of the element a tool edits.
class Layer;
class RectangleProperties;
class Tool;

// Walks the layer's elements in order; for the first the tool is for, copies its record (it must be a
// rectangle) into out and answers true; false when no element qualifies.
bool FindRectanglePropertiesForTool(const Layer* layer, const Tool* tool, RectangleProperties& out);
