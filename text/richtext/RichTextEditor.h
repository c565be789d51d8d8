// RichTextEditor: the interactive half of the rich-text engine, over a RichTextDocument its owner owns.
#pragma once

#include "foundation/geometry/LGeometry.h"

class LGraphics;
class LSolidBrush;
class RichTextDocument;

class RichTextEditor {
public:
    // Lays the document out for the rectangle's size and draws its segments piece by piece at their places
    // in the rectangle, each in its font and colour (the brush takes each segment's colour).
    static void DrawRuns(LGraphics& graphics, RichTextDocument& doc, LSolidBrush& brush, const LRectF& rect);
};
