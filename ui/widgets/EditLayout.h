// EditLayout: where the edit widget's characters lie. It keeps the horizontal scroll (the first visible
// character) and the caret's x, finds the character nearest to a point and the selection's highlight,
// measuring through EditTextMetrics so that the geometry does not depend on a drawing context.
#pragma once

#include "ui/widgets/EditBuffer.h"

#include "foundation/geometry/LGeometry.h"

#include <cstdint>

class EditTextMetrics {
public:
    virtual ~EditTextMetrics() = default;
    // Width in pixels of the first count units of text.
    virtual float TextWidth(const wchar_t* text, uint32_t count) const = 0;
};

class EditLayout {
public:
    LRectF rect{};          // the widget's rectangle, in its parent's coordinates
    float margin = 0.0f;    // horizontal text inset on both sides
    float charWidth = 1.0f; // one average character width, for an empty text
    bool centred = false;   // the text layout's horizontal alignment is centre
    uint32_t firstVisible = 0;
    float caretX = 0.0f; // parent coordinates
    LRectF selection{};  // the highlighted area; empty when nothing is selected

    // Between the margins, the widget's full height.
    LRectF InnerRect() const;
    // The margin; centred, the margin plus half of what the whole text leaves free of the inner width.
    float LeftInset(const EditBuffer& buffer, const EditTextMetrics& metrics) const;
    // The x of the place before unit index (negative offsets for characters scrolled out on the left).
    float XOfIndex(const EditBuffer& buffer, const EditTextMetrics& metrics, uint32_t index) const;
    // The index whose place lies nearest to x: an estimate from the average width of the visible text,
    // then single steps towards x while the distance shrinks.
    uint32_t NearestIndex(const EditBuffer& buffer, const EditTextMetrics& metrics, float x) const;
    // Scrolls back when the caret comes within two characters of the first visible one (at most four
    // characters at a time, never past the caret), recomputes the caret's x, and scrolls forward when
    // it passes the inner right edge. True when the first visible character changed.
    bool ScrollToCaret(const EditBuffer& buffer, const EditTextMetrics& metrics);
    // The highlight from the selection's smaller end to its larger end, kept within the inner area,
    // from 15 % to 85 % of the height; empty without a selection.
    LRectF SelectionRect(const EditBuffer& buffer, const EditTextMetrics& metrics) const;
};
