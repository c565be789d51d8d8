#pragma once
// PaintedStroke<P>: what the brush, crayon, pencil, marker and spray share over their freehand
// records: no blend mode, never plain, a stroke edit tool over the path, the drawing sequence (erase
// clip, glows around one DrawFreehandStroke of the kind's stroke kind) and the project record (chunk
// 2023, then the kind's values; an older opacity value 1009 replaces the alpha after the last
// chunk). Each kind gives its stroke kind, paint, progress weights and own values.
#include "document/drawing/DrawGroupScope.h"
#include "document/drawing/DrawingRecords.h"
#include "document/records/PropertyRecords.h"
#include "elements/freehand/FreehandElement.h"
#include "elements/freehand/PaintedStrokeProperties.h"
#include "elements/freehand/StrokeGlowEnd.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/threads/WeightedProgress.h"

#include <algorithm>
#include <cmath>
#include <new>

enum : uint16_t { kTagStrokeSoftness = 1012, kTagOldOpacity = 1009, kTagStrokeKind = 2021 };

template <typename P>
class PaintedStroke : public FreehandElement<P> {
public:
    using FreehandElement<P>::GetProperties;
    using FreehandElement<P>::SetProperties;

    explicit PaintedStroke(const P& record) : FreehandElement<P>(record) {}

    // A StrokeEditTool over the path, the size rounded as its stroke width, with the kind's paint.
    Tool* CreateEditTool() override
    {
        auto* tool = new (std::nothrow) StrokeEditTool(GetProperties().size, false);
        if (tool)
            RefreshEditTool(*tool);
        return tool;
    }

    // The stroke's edit tool takes the record as it is now (after a panel changed it): the path and
    // its box, the width, paint and reach, and point editing as the record allows it (a selected
    // point goes when point editing does).
    void RefreshEditTool(StrokeEditTool& tool)
    {
        const P record = GetProperties();
        this->ConfigureStrokeEditTool(tool, record, record.size);
        if (!tool.pointEditMode)
            tool.selectedAnchor = -1;
        tool.strokeWidth = static_cast<uint32_t>(std::max(0L, std::lround(record.size)));
        tool.stroke = GetStrokePaint(record);
        tool.SetWarpPaint(tool.stroke);
        tool.SetStrokeHalfWidth(this->GetEffectMargin(record) + record.size / 2.0f);
    }

    bool IsPlain() const override { return false; }
    int32_t GetBlendMode() const override { return 0; }
    bool SetBlendMode(int32_t, bool, UndoActionGroup*) override { return false; }
    float GetStrokeWidth(const P& record) const override { return record.size; }

    // Erase clip, outer and inner glow around the kind's stroke; the first failure or a stop request
    // ends the drawing.
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override
    {
        int local = kDrawDone;
        int* result = status ? status : &local;
        *result = kDrawDone;
        if (!target)
            return *result = kDrawNotDrawn;
        LRectF bounds{};
        this->GetBounds(bounds);
        P record = GetProperties();
        if (!record.smoothed)
            return *result;
        if (target->IsElementTile())
            record.MovePaths(-bounds.left, -bounds.top, true);
        const bool markup = target->IsTextDocument() && target->SupportsTransparency();

        DrawGroupScope erasable;
        DrawGroupScope eraseClip;
        DrawGroupScope outerGlow;
        DrawGroupScope innerGlow;
        if (markup && record.head)
            erasable.BeginErasable(target);
        eraseClip.BeginEraseClip(target, record.head);

        enum : uint32_t { kStepStroke, kStepInnerGlow, kStepOuterGlow, kStepCount };
        uint8_t strokeWeight = 2, glowWeight = 6;
        GetProgressWeights(strokeWeight, glowWeight);
        WeightedProgress progress;
        if (progress.Init(kStepCount, task, 0)) {
            progress.weights[kStepStroke] = strokeWeight;
            progress.weights[kStepInnerGlow] = record.first ? glowWeight : 0;
            progress.weights[kStepOuterGlow] = record.second ? glowWeight : 0;
        }

        StrokeRenderParams params;
        params.fill.strokeWidth = record.size;
        params.fill.bounds = record.GetPathBounds(record.size);
        params.fill.stroke = GetStrokePaint(record);
        params.seed = record.seed;
        params.softness = GetSoftness(record);

        DrawTarget* drawOn = target;
        if (record.second) {
            drawOn = outerGlow.BeginOuterGlow(drawOn, *record.second);
            params.fill.outerGlow = record.second;
            if (!drawOn)
                return *result = kDrawNotDrawn;
        }
        if (record.first) {
            drawOn = innerGlow.BeginInnerGlow(drawOn, *record.first);
            params.fill.innerGlow = record.first;
            if (!drawOn)
                return *result = kDrawNotDrawn;
        }
        if (drawOn->DrawFreehandStroke(result, progress.BeginStep(kStepStroke), GetStrokeKind(record),
                                       record.smoothed->First(), &params, record.smoothed->pressure) != kDrawDone)
            return *result;
        return EndStrokeGlows(result, task, progress, innerGlow, kStepInnerGlow, outerGlow, kStepOuterGlow);
    }

    // Chunk 2023, then the kind's values.
    int Save(int* status, LTaskContext* task, ChunkWriter& writer) override
    {
        int local = 0;
        int* result = status ? status : &local;
        if (FreehandElement<P>::Save(result, task, writer) != 0)
            return *result;
        WriteOwnValues(writer, GetProperties());
        return *result = 0;
    }

    // Values before chunk 2023 are stored before it is read; an older opacity 1009 gives the alpha
    // its low byte after the last chunk.
    int Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header) override
    {
        P record = GetProperties();
        bool haveOpacity = false;
        int32_t opacity = 0;
        int local = 0;
        int* result = status ? status : &local;
        const int read = this->LoadStroke(result, task, reader, header, record, nullptr, [&](ChunkHeader& chunk) {
            if (chunk.tag == kTagOldOpacity && ReadsOldOpacity()) {
                haveOpacity = chunk.ReadInt(opacity);
                return true;
            }
            return ReadOwnValue(reader, chunk, record);
        });
        if (read != 0 || !haveOpacity)
            return read;
        P stored = GetProperties();
        SetAlpha(stored, static_cast<uint8_t>(opacity & 0xFF));
        SetProperties(stored, false, nullptr);
        return *result = 0;
    }

    // Size, paint and the kind's own style values, the smoothing (rebuilt when it differs), the glows
    // and the line-editing flag.
    void ApplyStyleFrom(const P& style, bool addUndo, UndoActionGroup* container) override
    {
        P record = GetProperties();
        record.size = style.size;
        TakeOwnStyle(record, style);
        if (record.smoothing != style.smoothing) {
            record.smoothing = style.smoothing;
            record.RebuildSmoothedPath(true);
        }
        record.SetFirst(style.first);
        record.SetSecond(style.second);
        record.lineEditing = style.lineEditing;
        SetProperties(record, addUndo, container);
    }

protected:
    void SetStrokeWidth(P& record, float width) const override { record.size = width; }

    virtual int GetStrokeKind(const P& record) const = 0;
    virtual PaintValue GetStrokePaint(const P& record) const = 0;
    // The blur in pixels handed to the target; 0 but for the brush.
    virtual uint8_t GetSoftness(const P&) const { return 0; }
    virtual void GetProgressWeights(uint8_t& stroke, uint8_t& glow) const = 0;
    // The colour, alpha and the kind's own values of a style record.
    virtual void TakeOwnStyle(P& record, const P& style) const = 0;
    virtual void WriteOwnValues(ChunkWriter& writer, const P& record) const = 0;
    // Reads one of the kind's values; false for a tag that is not one.
    virtual bool ReadOwnValue(ChunkReader& reader, ChunkHeader& chunk, P& record) const = 0;
    virtual bool ReadsOldOpacity() const { return false; }
    virtual void SetAlpha(P&, uint8_t) const {}
};
