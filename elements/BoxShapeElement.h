#pragma once
// BoxShapeElement<P>: what the ellipse, the circle, the triangle and the polygon share over a record
// laid out as EllipseProperties: moving, scaling and placing the box, bounds from the stroked (and
// turned) outline, effects and blend mode, taking a style and an edit tool's box back, the project
// record and the drawing sequence. Each kind adds its outline, its target operations, its edit tool
// and the one value it writes after the bounds.
//
// P has EllipseProperties' fields and its SetBounds, SetRotation and SetFillPaint; a kind's record
// may hide SetBounds with its own (the polygon rebuilds its corners), which every operation here
// then calls.
#include "document/drawing/DrawGroupScope.h"
#include "document/bases/ElementChunk.h"
#include "document/bases/PropertyElement.h"
#include "document/paths/RectangleGeometry.h"
#include "document/records/PropertyRecords.h"
#include "elements/ElementRecordTags.h"
#include "elements/EllipseProperties.h"
#include "elements/FilledShapeTags.h"
#include "elements/RectangleProperties.h"
#include "elements/ShapeEditTools.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/BlendModeFeature.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/text/LFormat.h"
#include "foundation/threads/WeightedProgress.h"
#include "graphics/LGdipPath.h"

template <typename P>
class BoxShapeElement : public PropertyElement<P> {
public:
    using PropertyElement<P>::GetProperties;
    using PropertyElement<P>::SetProperties;

    explicit BoxShapeElement(const P& record) : PropertyElement<P>(record) {}

    // Moves the bounds by (-dx, -dy); recorded into the container when one is given.
    void MoveBy(float dx, float dy, float, float, UndoActionGroup* container) override
    {
        P record = GetProperties();
        const LRectF& b = record.bounds;
        record.SetBounds(b.left - dx, b.top - dy, b.right - dx, b.bottom - dy);
        SetProperties(record, container != nullptr, container);
    }

    // About the canvas origin; the stroke width becomes (sx + sy) / 2 times the old, in [1, 500].
    void ScaleBy(float sx, float sy, bool addUndo) override
    {
        P record = GetProperties();
        const LRectF b = record.bounds;
        const float left = b.left * sx;
        const float top = b.top * sy;
        record.SetBounds(left, top, left + b.Width() * sx, top + b.Height() * sy);
        record.strokeWidth = ClampFloat(record.strokeWidth * (sx + sy) / 2.0f, kMinStrokeWidth, kMaxStrokeWidth);
        SetProperties(record, addUndo, nullptr);
    }

    void SetPosition(float x, float y, bool relative, bool addUndo) override
    {
        P record = GetProperties();
        const LRectF& b = record.bounds;
        const float dx = relative ? x : x - b.left;
        const float dy = relative ? y : y - b.top;
        record.SetBounds(b.left + dx, b.top + dy, b.right + dx, b.bottom + dy);
        SetProperties(record, addUndo, nullptr);
    }

    // The kind's outline (turned unless the rotation is exactly 0) stroked with the stroke width,
    // grown by the effect margin when the element is not plain.
    LRectF& GetBounds(LRectF& out) const override
    {
        const P record = GetProperties();
        LGdipPath path;
        AddBoundsOutline(path, record);
        if (record.rotation != 0.0f)
            RotatePathAbout(path, record.rotation, Centre(record.bounds).x, Centre(record.bounds).y);
        path.GetStrokeBounds(nullptr, record.strokeWidth, out);
        if (!record.IsPlain())
            out.Inflate(ShapeEffectMargin(record));
        return out;
    }

    bool IsPlain() const override { return GetProperties().IsPlain(); }

    void GetEffects(ShadowHolder& shadow, LOptionalValue& bevel, GlowHolder& glows) const override
    {
        const P record = GetProperties();
        shadow.Set(record.shadow);
        static_cast<const LOptionalValue&>(record).CopyTo(bevel);
        glows.SetFirst(record.first);
        glows.SetSecond(record.second);
    }

    int32_t GetBlendMode() const override { return GetProperties().blendMode; }

    // Mode 11 is refused; any other is stored.
    bool SetBlendMode(int32_t mode, bool addUndo, UndoActionGroup* container) override
    {
        if (mode == kRefusedBlendMode)
            return false;
        P record = GetProperties();
        record.blendMode = mode;
        SetProperties(record, addUndo, container);
        return true;
    }

    // The other record's stroke and width, its bounds when they have an area, its fill and effects,
    // what the kind takes besides, and its blend mode only while the feature flag "Fuwd" is on.
    void ApplyStyleFrom(const P& style, bool addUndo, UndoActionGroup* container) override
    {
        P record = GetProperties();
        record.stroke = style.stroke;
        record.strokeWidth = style.strokeWidth;
        if (style.bounds.Width() > 0.0f && style.bounds.Height() > 0.0f)
            record.SetBounds(style.bounds.left, style.bounds.top, style.bounds.right, style.bounds.bottom);
        record.SetFillPaint(style.fill);
        record.ShadowHolder::Set(style.shadow);
        static_cast<const LOptionalValue&>(style).CopyTo(record);
        record.SetFirst(style.first);
        record.SetSecond(style.second);
        ApplyKindStyle(record, style);
        if (IsFeatureFuwdOn() && style.blendMode != kRefusedBlendMode)
            record.blendMode = style.blendMode;
        SetProperties(record, addUndo, container);
    }

    // Takes the box and angle of the kind's edit tool back: false without a tool of the shapes or
    // without a change; otherwise bounds and rotation are set, stored with the undo arguments, and
    // the tool's outline margin follows.
    bool ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container) override
    {
        auto* edit = dynamic_cast<BoxShapeEditTool*>(tool);
        if (!edit)
            return false;
        P record = GetProperties();
        HandOverToTool(*edit, record);
        LRectF box{};
        edit->GetBox(box);
        const float angle = edit->GetAngle();
        if (box.Equals(record.bounds) && angle == record.rotation)
            return false;
        record.SetBounds(box.left, box.top, box.right, box.bottom);
        record.SetRotation(angle);
        SetProperties(record, addUndo, container);
        edit->SetOutlineMargin(ShapeEffectMargin(record), record.strokeWidth);
        return true;
    }

    // The shared values with the kind's value after the bounds.
    int Save(int* status, LTaskContext* task, ChunkWriter& writer) override
    {
        int local = 0;
        int* result = status ? status : &local;
        const P record = GetProperties();
        this->WriteCommonTags(writer);
        return *result = WriteFilledShapeTags(writer, task, record, [&](FilledShapeSlot slot) {
            if (slot == FilledShapeSlot::AfterBounds)
                WriteKindValue(writer, record);
        });
    }

    // Reads the values in the order met from a default record; a stop keeps the old record.
    int Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header) override
    {
        int local = 0;
        int* result = status ? status : &local;
        P record;
        const int read = ReadElementChunk(*this, task, reader, header, &record.stroke, [&](ChunkHeader& chunk) {
            float value = 0.0f;
            if (chunk.tag == kTagStrokeWidth) {
                if (chunk.ReadFloat(value))
                    record.strokeWidth = ClampFloat(value, kMinStrokeWidth, kMaxStrokeWidth);
                return true;
            }
            // The kind's value; name, visibility, group and stroke are Element's
            return ReadFilledShapeTag(reader, chunk, record) || ReadKindValue(chunk, record);
        });
        if (read != 0)
            return *result = read;
        SetProperties(record, false, nullptr);
        return *result = 0;
    }

    // The drawing sequence of the bounding-box shapes: erase clip (and on SVG an erasable group),
    // blend layer, rotation, shadow, glows, the shape, the shadow's markup attributes, the bevel;
    // the groups close in reverse order. The first failing operation's code is the result.
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override
    {
        int local = kDrawDone;
        int* result = status ? status : &local;
        *result = kDrawDone;
        if (!target)
            return *result = kDrawNotDrawn;

        LRectF elementBounds{};
        GetBounds(elementBounds);
        P record = GetProperties();
        if (!CanDraw(record))
            return *result = kDrawNotDrawn;
        LPointF shift = {0, 0};
        if (target->IsElementTile() && this->IsDrawnFromBitmap())
            shift = {-elementBounds.left, -elementBounds.top};
        LRectF box = record.bounds;
        box.Offset(shift.x, shift.y);
        const bool markup = target->IsTextDocument() && target->SupportsTransparency();

        // Declared in the order they close, so a failure never leaves the target in an open group.
        DrawGroupScope blendLayer;
        DrawGroupScope erasable;
        DrawGroupScope eraseClip;
        DrawGroupScope rotated;
        DrawGroupScope outerGlow;
        DrawGroupScope innerGlow;
        if (markup && record.head)
            erasable.BeginErasable(target);
        eraseClip.BeginEraseClip(target, record.head);

        enum : uint32_t { kStepShadow, kStepShape, kStepBevel, kStepInnerGlow, kStepOuterGlow, kStepCount };
        WeightedProgress progress;
        if (progress.Init(kStepCount, task, 0)) {
            progress.weights[kStepShadow] = record.shadow ? 5 : 0;
            progress.weights[kStepShape] = 1;
            progress.weights[kStepBevel] = record.HasValue() ? 3 : 0;
            progress.weights[kStepInnerGlow] = record.first ? 7 : 0;
            progress.weights[kStepOuterGlow] = record.second ? 7 : 0;
        }

        DrawTarget* drawOn = target;
        LImage& image = this->GetImage();
        if (record.blendMode != 0 && image.IsValid()) {
            if (DrawTarget* layer = blendLayer.BeginBlendLayer(target, record.blendMode, &image, elementBounds, task))
                drawOn = layer;
        }
        if (record.rotation != 0.0f) {
            drawOn = rotated.BeginRotate(drawOn, record.rotation, Centre(box).x, Centre(box).y);
            // A target that could not open the group cannot draw the element turned.
            if (!drawOn)
                return *result = kDrawNotDrawn;
        }

        FillRecord fill;
        fill.Init();
        fill.bounds = box;
        fill.stroke = record.stroke;
        fill.strokeWidth = record.strokeWidth;
        fill.fill = record.fill;
        fill.bevel = record.GetBevel();
        fill.shadow = record.shadow;
        fill.innerGlow = record.first;
        fill.outerGlow = record.second;
        ShapeDrawing drawing{record, box, shift, fill};

        int drawn = kDrawDone;
        if (record.shadow)
            drawn = DrawPart(ShapePart::Shadow, drawOn, result, progress.BeginStep(kStepShadow), drawing);
        if (drawn == kDrawDone && record.second) {
            drawOn = outerGlow.BeginOuterGlow(drawOn, *record.second);
            if (!drawOn)
                drawn = *result = kDrawNotDrawn;
        }
        if (drawn == kDrawDone && record.first) {
            drawOn = innerGlow.BeginInnerGlow(drawOn, *record.first);
            if (!drawOn)
                drawn = *result = kDrawNotDrawn;
        }
        if (drawn == kDrawDone)
            drawn = DrawPart(ShapePart::Shape, drawOn, result, progress.BeginStep(kStepShape), drawing);
        if (drawn == kDrawDone && markup && record.shadow) {
            const ShadowStyle& s = *record.shadow;
            wchar_t value[64];
            FormatToBufferW(value, 64, L"%d,%d,%d,%d", static_cast<int>(s.blur), s.offsetX, s.offsetY, s.size);
            drawOn->SetNodeAttribute(L"qib:shadow", value, MarkupNodeName(), nullptr, 1);
            drawOn->SetNodeAttribute(L"id", L"shadowsource", MarkupNodeName(), nullptr, 1);
        }
        if (drawn == kDrawDone && record.HasValue())
            drawn = DrawPart(ShapePart::Bevel, drawOn, result, progress.BeginStep(kStepBevel), drawing);

        // The glows are composed as they close; the first failure stays the result.
        int closing = kDrawDone;
        if (innerGlow.IsOpen()) {
            innerGlow.End(&closing, progress.BeginStep(kStepInnerGlow));
            if (drawn == kDrawDone)
                drawn = closing;
        }
        if (outerGlow.IsOpen()) {
            outerGlow.End(&closing, progress.BeginStep(kStepOuterGlow));
            if (drawn == kDrawDone)
                drawn = closing;
        }
        return *result = drawn;
    }

protected:
    enum class ShapePart { Shadow, Shape, Bevel };

    // What the kind's part drawing gets: the record, its box moved for an element tile (and that
    // move, for the kind's own points), and the filled record the shape operations take.
    struct ShapeDrawing {
        P& record;
        const LRectF& box;
        LPointF shift;
        FillRecord& fill;
    };

    static LPointF Centre(const LRectF& box)
    {
        return LPointF{(box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f};
    }

    // The unturned outline GetBounds strokes.
    virtual void AddBoundsOutline(LGdipPath& path, const P& record) const = 0;
    // Draws the shadow, the shape (filled or outlined) or the bevel on the target.
    virtual int DrawPart(ShapePart part, DrawTarget* target, int* result, LTaskContext* step,
                         ShapeDrawing& drawing) = 0;
    // The output node the shadow attributes go to.
    virtual const wchar_t* MarkupNodeName() const = 0;
    // False when the record has nothing to draw (the result is then 2).
    virtual bool CanDraw(const P&) const { return true; }
    // What the kind hands its edit tool before the box is taken back.
    virtual void HandOverToTool(BoxShapeEditTool&, const P&) const {}
    // What the kind takes over from a style record besides the shared values.
    virtual void ApplyKindStyle(P&, const P&) const {}
    // The kind's value written after the bounds, and its reader (false for a tag that is not it).
    virtual void WriteKindValue(ChunkWriter&, const P&) const {}
    virtual bool ReadKindValue(ChunkHeader&, P&) const { return false; }
};
