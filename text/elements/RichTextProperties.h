#pragma once
// The property record of the rich text element ("richtext"): a box, a default format, the runs of
// the text, the runs as placed piece by piece (derived, for targets that must reproduce spacing) and
// the spacing adjustments of the rich-text engine. Copies are deep.
#include "document/records/EffectStyles.h"
#include "document/strokes/EraseStroke.h"
#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LOptionalValue.h"
#include "text/elements/TextRun.h"
#include "text/richtext/RichTextDocument.h"

#include <cstdint>

// Frees every node of a spacing list and clears the head.
void FreeSpacingAdjustments(SpacingAdjustment*& head);
// Frees target, then copies the nodes of source in order. False when memory ran out (target then holds
// the nodes copied so far).
bool CopySpacingAdjustments(SpacingAdjustment*& target, const SpacingAdjustment* source);
// Same count and every node equal in kind, value, start and end.
bool SpacingAdjustmentsEqual(const SpacingAdjustment* a, const SpacingAdjustment* b);
// Links a new node at the end of the list; false when memory runs out.
bool AppendSpacingAdjustment(SpacingAdjustment*& head, int32_t kind, int32_t value, uint32_t start, uint32_t end);

class RichTextProperties : public ShadowHolder, public LOptionalValue, public EraseMaskList {
public:
    TextRun defaultRun; // the format a new text starts with; its link is not used
    int32_t horizontalAlign = 0;
    int32_t verticalAlign = 0;
    float rotation = 0.0f;
    float lineSpacing = 1.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    LRectF box = {0, 0, 0, 0};
    TextRun* runs = nullptr;                         // owned, the content in order
    TextRun* positionedRuns = nullptr;               // owned, one per laid-out piece; not saved
    SpacingAdjustment* spacingAdjustments = nullptr; // owned

    RichTextProperties() = default;
    RichTextProperties(const RichTextProperties& other);
    RichTextProperties& operator=(const RichTextProperties& other);
    ~RichTextProperties() override;

    // Alignments, rotation, spacing, scales, box, default run, runs, shadow, bevel size and erase
    // strokes; the spacing list and the positioned runs only when other has spacing adjustments (else
    // this record keeps its own).
    void CopyFrom(const RichTextProperties& other);
    // Moves every run's layout rectangle with the box's top-left corner, then takes the box. Erase
    // strokes stay.
    void SetBounds(const LRectF& rect);
    // Turns the erase strokes by the change of angle about the box centre, then takes the angle.
    void SetRotation(float angle);
    // The run (owned from here) goes to the end of the runs.
    void AppendRun(TextRun* run);
    // How far the drop shadow reaches beyond the scaled box; 0 without one.
    float GetShadowMargin() const;
    // The runs to draw: the positioned ones when asked for and present with spacing adjustments.
    const TextRun* RunsToDraw(bool positioned) const;
    // Lays the document out for the box and makes one positioned run per piece; false (record kept)
    // when the document has no adjustments, when they equal the record's and force is not set, or when
    // nothing was laid out.
    bool BuildPositionedRuns(RichTextDocument& document, const LRectF& rect, bool force);
};
