#pragma once
// The brush, crayon, pencil, marker and spray strokes: freehand paths the drawing target paints by
// stroke kind (brush 9, crayon 4, pencil 7, marker 8, spray the record's kind).
#include "elements/freehand/PaintedStroke.h"

class BrushStroke : public PaintedStroke<BrushProperties> {
public:
    // A copy of the record, named "Brush Stroke".
    explicit BrushStroke(const BrushProperties& record);
    // The record, then the drawn path (owned from here), rebuilt with thinning.
    BrushStroke(const BrushProperties& record, EditablePath* drawn);
    Element* Clone() const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::BrushStroke; }

protected:
    // The glows' margin and twice the blur distance, size x softness / 100.
    float GetEffectMargin(const BrushProperties& record) const override;
    int GetStrokeKind(const BrushProperties&) const override { return 9; }
    PaintValue GetStrokePaint(const BrushProperties& record) const override;
    // round(size x softness / 100), at most 255.
    uint8_t GetSoftness(const BrushProperties& record) const override;
    void GetProgressWeights(uint8_t& stroke, uint8_t& glow) const override { stroke = 2, glow = 6; }
    void TakeOwnStyle(BrushProperties& record, const BrushProperties& style) const override;
    void WriteOwnValues(ChunkWriter& writer, const BrushProperties& record) const override;
    bool ReadOwnValue(ChunkReader& reader, ChunkHeader& chunk, BrushProperties& record) const override;
    bool ReadsOldOpacity() const override { return true; }
    void SetAlpha(BrushProperties& record, uint8_t alpha) const override { record.alpha = alpha; }
};

class CrayonStroke : public PaintedStroke<CrayonProperties> {
public:
    // A copy of the record, named "Crayon Stroke".
    explicit CrayonStroke(const CrayonProperties& record);
    CrayonStroke(const CrayonProperties& record, EditablePath* drawn);
    Element* Clone() const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::CrayonStroke; }

protected:
    int GetStrokeKind(const CrayonProperties&) const override { return 4; }
    PaintValue GetStrokePaint(const CrayonProperties& record) const override;
    void GetProgressWeights(uint8_t& stroke, uint8_t& glow) const override { stroke = 2, glow = 6; }
    void TakeOwnStyle(CrayonProperties& record, const CrayonProperties& style) const override;
    void WriteOwnValues(ChunkWriter& writer, const CrayonProperties& record) const override;
    bool ReadOwnValue(ChunkReader& reader, ChunkHeader& chunk, CrayonProperties& record) const override;
};

class PencilStroke : public PaintedStroke<PencilProperties> {
public:
    // A copy of the record, named "Pencil Stroke".
    explicit PencilStroke(const PencilProperties& record);
    PencilStroke(const PencilProperties& record, EditablePath* drawn);
    Element* Clone() const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::PencilStroke; }

protected:
    int GetStrokeKind(const PencilProperties&) const override { return 7; }
    PaintValue GetStrokePaint(const PencilProperties& record) const override { return record.paint; }
    void GetProgressWeights(uint8_t& stroke, uint8_t& glow) const override { stroke = 1, glow = 6; }
    void TakeOwnStyle(PencilProperties& record, const PencilProperties& style) const override;
    // The paint's colour and alpha only: a gradient reads back as its colour.
    void WriteOwnValues(ChunkWriter& writer, const PencilProperties& record) const override;
    bool ReadOwnValue(ChunkReader& reader, ChunkHeader& chunk, PencilProperties& record) const override;
};

// The marker and the spray share the record layout and its values; the marker always draws kind 8.
template <typename P>
class MarkerLikeStroke : public PaintedStroke<P> {
public:
    using PaintedStroke<P>::PaintedStroke;

protected:
    PaintValue GetStrokePaint(const P& record) const override
    {
        return PaintValue::FromColour(LColor{record.colour, record.alpha});
    }
    void TakeOwnStyle(P& record, const P& style) const override
    {
        record.colour = style.colour;
        record.alpha = style.alpha;
        record.kind = style.kind;
    }
    void WriteOwnValues(ChunkWriter& writer, const P& record) const override
    {
        writer.WriteInt32(kTagStrokeKind, record.kind);
        writer.WriteFloat(kTagStrokeWidth, record.size);
        WriteColourRecord(writer, record.colour, record.alpha);
    }
    bool ReadOwnValue(ChunkReader& reader, ChunkHeader& chunk, P& record) const override
    {
        float value = 0.0f;
        switch (chunk.tag) {
        case kTagStrokeKind:
            if (!chunk.ReadInt(record.kind))
                record.kind = 0;
            return true;
        case kTagStrokeWidth:
            if (chunk.ReadFloat(value))
                record.size = ClampFloat(value, kMinStrokeWidth, kMaxStrokeWidth);
            return true;
        case kRecordColour: {
            const LColor colour = ReadColourRecord(reader, chunk);
            record.colour = colour.colour;
            record.alpha = colour.alpha;
            return true;
        }
        default:
            return false;
        }
    }
};

class MarkerStroke : public MarkerLikeStroke<MarkerProperties> {
public:
    // A copy of the record, named "Marker Stroke".
    explicit MarkerStroke(const MarkerProperties& record);
    MarkerStroke(const MarkerProperties& record, EditablePath* drawn);
    Element* Clone() const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::MarkerStroke; }

protected:
    int GetStrokeKind(const MarkerProperties&) const override { return kMarkerStrokeKind; }
    void GetProgressWeights(uint8_t& stroke, uint8_t& glow) const override { stroke = 1, glow = 3; }
};

class SprayPaintStroke : public MarkerLikeStroke<SprayProperties> {
public:
    // A copy of the record, named "Spray Paint Stroke".
    explicit SprayPaintStroke(const SprayProperties& record);
    SprayPaintStroke(const SprayProperties& record, EditablePath* drawn);
    Element* Clone() const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::SprayPaintStroke; }

protected:
    int GetStrokeKind(const SprayProperties& record) const override { return record.kind; }
    void GetProgressWeights(uint8_t& stroke, uint8_t& glow) const override { stroke = 2, glow = 6; }
    bool ReadsOldOpacity() const override { return true; }
    void SetAlpha(SprayProperties& record, uint8_t alpha) const override { record.alpha = alpha; }
};
