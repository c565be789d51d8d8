// The stroke paint of the element kinds a shape tool previews: line, rectangle (rounded too), ellipse
// (circle too), polygon and triangle.
#pragma once

class Element;
class PaintValue;

// Copies the element's stroke paint into out; false (out untouched) for other kinds.
bool ReadPreviewStrokePaint(const Element& element, PaintValue& out);
// Gives the element the stroke paint, without undo; false for other kinds.
bool WritePreviewStrokePaint(Element& element, const PaintValue& paint);
