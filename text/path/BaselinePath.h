#pragma once
// BaselinePath: the outline of one glyph of curved text, with what the layout along the baseline
// records about it; the glyphs of a curved text form a list through next.
#include "document/records/PaintValue.h"
#include "foundation/geometry/LGeometry.h"
#include "graphics/LColor.h"
#include "graphics/LGdipPath.h"

struct PathPoint;
struct TextRun;

class BaselinePath : public LGdipPath {
public:
    BaselinePath* next = nullptr;
    float ascent = 0.0f;        // of the glyph's font
    float advance = 0.0f;       // set only for a space: replaces the measured width
    float reservedScale = 1.0f; // kept and copied; the layout does not read it
    float outlineWidth = 1.0f;
    float startNormal = 0.0f; // radians: the tangent at the glyph's start plus a quarter turn
    float endNormal = 0.0f;   // the same at its end
    LPointF startPoint = {0, 0};
    LPointF endPoint = {0, 0};
    PaintValue paint;         // fill: the run's paint
    LColor colour = {0, 255}; // outline: the run's colour

    BaselinePath() = default;
    // The path's figures (when it has points) and the fields' initial values.
    explicit BaselinePath(const LGdipPath& outline);
    // The outline and every field but the link.
    BaselinePath(const BaselinePath& other);
    BaselinePath& operator=(const BaselinePath&) = delete;
    ~BaselinePath() override = default;
};

// Frees every glyph of the list and clears the head.
void FreeBaselinePathList(BaselinePath*& head);
// Copies of the glyphs in order; glyphs that cannot be allocated are left out.
BaselinePath* CopyBaselinePathList(const BaselinePath* head);
uint32_t CountBaselinePaths(const BaselinePath* head);

// Rebuilds the glyph list: one outline per character of the runs, set along the cubic segments of
// the anchors from firstAnchor on, each turned to the curve's direction and narrowed at its top so
// that it follows a bend. Glyphs that do not fit on the baseline are dropped; a baseline of fewer
// than two anchors keeps none.
void LayoutGlyphsOnPath(BaselinePath*& glyphs, const TextRun* runs, const PathPoint* firstAnchor);
