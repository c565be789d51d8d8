#pragma once
// Lines: a straight stroke between two points over LineProperties. Always plain, without effects,
// blend mode or rotation, and never converted into a path.
#include "document/bases/PropertyElement.h"
#include "elements/LineProperties.h"

struct StyledPath;

class LineElement : public PropertyElement<LineProperties> {
public:
    // A copy of the record, named "Line".
    explicit LineElement(const LineProperties& record);

    void MoveBy(float dx, float dy, float px, float py, UndoActionGroup* container) override;
    // Both points scaled about the origin; the stroke width clamped to [1, 500].
    void ScaleBy(float sx, float sy, bool addUndo) override;
    // Relative: both points move by (x, y); otherwise the start goes to (x, y) and the end follows.
    void SetPosition(float x, float y, bool relative, bool addUndo) override;
    // The stroke bounds of the segment (a point grown by half the width when both ends coincide), with
    // the figures of the caps.
    LRectF& GetBounds(LRectF& out) const override;
    Element* Clone() const override;
    // The line's edit tool (LineEditTool) over its two points.
    Tool* CreateEditTool() override;
    // The two points of the line's edit tool, as ApplyEditedPoints sets them.
    bool ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container) override;
    bool IsPlain() const override { return true; }
    void FillStyledPath(StyledPath* path) const override;
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override;
    int Save(int* status, LTaskContext* task, ChunkWriter& writer) override;
    int Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header) override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::Line; }
    // What ApplyEditTool does with the two points an edit tool reports: the points that moved are set
    // through their setters (recorded when asked); false when neither moved.
    bool ApplyEditedPoints(LPointF start, LPointF end, bool addUndo, UndoActionGroup* container);
    // The other record's stroke, width, caps and dash style; not its points.
    void ApplyStyleFrom(const LineProperties& style, bool addUndo, UndoActionGroup* container) override;
};

// A styled path with an empty outline and the record's stroke paint, for the option panels' previews.
// Null when memory runs out.
StyledPath* BuildLineStylePreview(const LineProperties& record);
