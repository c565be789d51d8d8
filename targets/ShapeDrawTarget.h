#pragma once
// ShapeDrawTarget: the base of the export targets (SVG, EPS, PDF) that draw the closed shapes of the
// drawing interface through four verbs of their own: the outline, the fill, the drop shadow and the
// bevel of one DrawnShape. The fifteen polygon, ellipse and rectangle slots are laid over these verbs
// here, once; a target that must hand a shape on to another target (the EPS target's raster mirror)
// replays it there through the same slot it came in by.
#include "document/drawing/DrawTarget.h"

#include <cstdint>

// One closed shape as a slot handed it over; what a slot does not give stays null, 0 or false.
struct DrawnShape {
    enum class Kind { Polygon, Ellipse, Rect };
    // Which slot of its kind the shape came in by: outlined, filled, shadow, bevel or filled bevel.
    enum class Slot { Stroke, Fill, Shadow, Bevel, FilledBevel };

    Kind kind = Kind::Polygon;
    Slot slot = Slot::Stroke;
    LPointF* points = nullptr; // the polygon's corners
    uint32_t count = 0;
    // The outline and fill slots' record; for rectangles, every slot's record (then also rect).
    FillRecord* record = nullptr;
    RectRecord* rect = nullptr;
    // The bounds a shadow or bevel slot was given; for ellipses and rectangles drawn from a record, the
    // record's bounds (null without a record).
    LRectF* bounds = nullptr;
    float cornerRadius = 0.0f; // the rectangle record's
    // The shadow and bevel slots' values; a rectangle's come from its record.
    float strokeWidth = 0.0f;
    bool filled = false; // the shadow slot's: whether the shape is filled (a rectangle: has a fill)
    ShadowStyle* shadow = nullptr;
    PaintValue* stroke = nullptr;
    PaintValue* fill = nullptr; // the filled bevel's fill
    float* bevelSize = nullptr;

    // The shape drawn on another target by the slot it came in by, with the same arguments.
    int DrawOn(DrawTarget& target, int* status, LTaskContext* task) const;
};

class ShapeDrawTarget : public DrawTarget {
public:
    int StrokePolygon(int* status, LTaskContext* task, FillRecord* record, LPointF* points, uint32_t count) final;
    int FillPolygon(int* status, LTaskContext* task, FillRecord* record, LPointF* points, uint32_t count) final;
    int CastPolygonShadow(int* status, LTaskContext* task, LPointF* points, uint32_t count, LRectF* bounds,
                          float strokeWidth, bool filled, ShadowStyle* shadow) final;
    int BevelPolygon(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke, LPointF* points,
                     uint32_t count, LRectF* bounds, float* bevelSize) final;
    int BevelFilledPolygon(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke, PaintValue* fill,
                           LPointF* points, uint32_t count, LRectF* bounds, float* bevelSize) final;
    int StrokeEllipse(int* status, LTaskContext* task, FillRecord* record) final;
    int FillEllipse(int* status, LTaskContext* task, FillRecord* record) final;
    int CastEllipseShadow(int* status, LTaskContext* task, LRectF* bounds, float strokeWidth, bool filled,
                          ShadowStyle* shadow) final;
    int BevelEllipse(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke, LRectF* bounds,
                     float* bevelSize) final;
    int BevelFilledEllipse(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke, PaintValue* fill,
                           LRectF* bounds, float* bevelSize) final;
    int StrokeRect(int* status, LTaskContext* task, RectRecord* record) final;
    int FillRect(int* status, LTaskContext* task, RectRecord* record) final;
    int CastRectShadow(int* status, LTaskContext* task, RectRecord* record) final;
    int BevelRect(int* status, LTaskContext* task, RectRecord* record) final;
    int BevelFilledRect(int* status, LTaskContext* task, RectRecord* record) final;

protected:
    // The verbs: each answers with the drawing status (written to *status too) as the slot would.
    // The shape's outline in the record's stroke (slot Stroke).
    virtual int StrokeShape(int* status, LTaskContext* task, const DrawnShape& shape) = 0;
    // The shape filled with the record's fill and outlined with its stroke (slot Fill).
    virtual int FillShape(int* status, LTaskContext* task, const DrawnShape& shape) = 0;
    // The shape's drop shadow (slot Shadow).
    virtual int CastShapeShadow(int* status, LTaskContext* task, const DrawnShape& shape) = 0;
    // The shape's bevel, of its outline or of the filled shape (slots Bevel and FilledBevel).
    virtual int BevelShape(int* status, LTaskContext* task, const DrawnShape& shape) = 0;
};
