#pragma once
// The property record of the curved text element ("pathtext"): a freehand baseline (the smoothed
// path of the freehand base), the runs set along it and the laid-out glyph outlines, with a drop
// shadow, a bevel size and the rotation applied through SetRunsAndPath. Copies are deep.
#include "document/records/EffectStyles.h"
#include "elements/freehand/FreehandProperties.h"
#include "foundation/memory/LOptionalValue.h"
#include "text/elements/TextRun.h"
#include "text/path/BaselinePath.h"

class CurvedTextProperties : public FreehandProperties, public ShadowHolder, public LOptionalValue {
public:
    float rotation = 0.0f;          // degrees, the sum of the rotations applied
    BaselinePath* glyphs = nullptr; // owned, rebuilt from runs and baseline; not saved
    TextRun* runs = nullptr;        // owned
    TextRun defaultRun;
    // The text is a sample that the first typed character replaces whole (Backspace keeps it and
    // clears the mark); not saved.
    uint8_t textReplaceable = 0;

    CurvedTextProperties() = default;
    CurvedTextProperties(const CurvedTextProperties& other);
    CurvedTextProperties& operator=(const CurvedTextProperties& other);
    ~CurvedTextProperties() override;
    void CopyFrom(const CurvedTextProperties& other);

    // The baseline: the freehand base's smoothed path (null without one).
    EditablePath* Baseline() const { return smoothed; }
    // Lays the runs out along the baseline into glyphs.
    void RelayoutGlyphs();
    // refit: simplified and refitted as a freehand stroke of smoothing 1. Fewer than two anchors store
    // nothing. normalize: the leftmost anchor becomes the first. Then a copy becomes the baseline, the
    // glyphs are laid out again, and without runs the default size becomes an eighth of the mean side
    // of the baseline's bounds.
    void SetBaseline(const EditablePath& path, bool refit, bool normalize);
    // A new copy of the baseline, or a new empty path.
    EditablePath* GetBaselineCopy() const;
    // Copies of the runs and of the path; a non-zero angle turns the path about (cx, cy) and adds to
    // the rotation; the path becomes the baseline and the glyphs are laid out again.
    void SetRunsAndPath(const TextRun* list, const EditablePath& path, float angle, float cx, float cy);
    // How far the drop shadow reaches beyond the glyphs' stroked bounds; 0 without shadow or glyphs.
    float GetShadowMargin() const;
    // The union of the stroked bounds of the glyphs that have points; all zero without any.
    LRectF GetGlyphBounds() const;

private:
    void MakeBaseline(EditablePath* baseline);
};
