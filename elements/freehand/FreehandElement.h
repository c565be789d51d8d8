#pragma once
// FreehandElement<P>: the level between PropertyElement<P> and every freehand kind (P built on
// FreehandProperties first). It moves, scales and places both paths, measures the stroke, hands the
// glows out, takes the stroke edit tool's changes back, and reads and writes the freehand part of the
// project record (chunk 2023). Kinds give their stroke width and add their own values after chunk
// 2023 (LoadStroke reads the element chunk in that way).
#include "document/bases/ElementChunk.h"
#include "document/bases/PropertyElement.h"
#include "document/paths/EditablePath.h"
#include "elements/ElementRecordTags.h"
#include "elements/freehand/FreehandProperties.h"
#include "elements/freehand/FreehandRecordFile.h"
#include "elements/freehand/StrokeEditTool.h"
#include "elements/freehand/StrokeEditWriteBack.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/text/LFormat.h"

#include <new>

template <typename P>
class FreehandElement : public PropertyElement<P> {
public:
    using PropertyElement<P>::GetProperties;
    using PropertyElement<P>::SetProperties;

    explicit FreehandElement(const P& record) : PropertyElement<P>(record) {}

    // Both paths move by (-dx, -dy); recorded into the container when one is given.
    void MoveBy(float dx, float dy, float, float, UndoActionGroup* container) override
    {
        P record = GetProperties();
        const LRectF from = record.GetPathBounds(GetStrokeWidth(record));
        LRectF to = from;
        to.Offset(-dx, -dy);
        record.FitPathsToRect(from, to);
        SetProperties(record, container != nullptr, container);
    }

    // Both paths scaled about the origin; the width becomes (sx + sy) / 2 times the old, limited to
    // the record's spacing factor and 500.
    void ScaleBy(float sx, float sy, bool addUndo) override
    {
        P record = GetProperties();
        record.ScalePaths(sx, sy);
        const float width = (sx + sy) * 0.5f * GetStrokeWidth(record);
        SetStrokeWidth(record, ClampFloat(width, record.spacingFactor, kMaxStrokeWidth));
        SetProperties(record, addUndo, nullptr);
    }

    // Relative: both paths and the erase strokes move by (x, y); otherwise the top-left of the path's
    // bounds at width 1 goes to (x, y). Nothing without a smoothed path.
    void SetPosition(float x, float y, bool relative, bool addUndo) override
    {
        P record = GetProperties();
        if (!record.smoothed)
            return;
        float ox = x, oy = y;
        if (!relative) {
            const LRectF box = record.GetPathBounds(1.0f);
            ox = x - box.left;
            oy = y - box.top;
        }
        record.MovePaths(x, y, relative);
        if (record.head)
            record.EraseMaskList::Offset(ox, oy);
        SetProperties(record, addUndo, nullptr);
    }

    // The path's bounds at the stroke width, grown by the effect margin and half the width.
    LRectF& GetBounds(LRectF& out) const override
    {
        const P record = GetProperties();
        const float width = GetStrokeWidth(record);
        out = record.smoothed ? record.GetPathBounds(width) : LRectF{0, 0, 0, 0};
        out.Inflate(GetEffectMargin(record) + width / 2.0f);
        return out;
    }

    // The glows into the holder; the shadow and the bevel are left as they are.
    void GetEffects(ShadowHolder&, LOptionalValue&, GlowHolder& glows) const override
    {
        const P record = GetProperties();
        glows.SetFirst(record.first);
        glows.SetSecond(record.second);
    }

    // Takes the stroke edit tool's change back. A box that differs from the path's bounds first takes
    // the erase strokes along (a group named "<name> Modification" holds both stores when no container
    // is given); then StrokeEditWriteBack writes the tool's pending change. False for another tool or
    // when nothing was pending; otherwise the tool reloads the path.
    bool ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container) override
    {
        auto* edit = dynamic_cast<StrokeEditTool*>(tool);
        if (!edit)
            return false;
        // A warp's points become the tool's anchors, written like any edit of the anchors.
        edit->TakeWarpedPoints();
        P record = GetProperties();
        const float width = GetStrokeWidth(record);
        const LRectF from = record.GetPathBounds(width);
        LRectF to{};
        edit->GetBox(to);
        if (from.Differs(to)) {
            record.EraseMaskList::FitToBounds(from, to, width);
            if (addUndo && !container && this->GetUndoList()) {
                wchar_t name[kElementNameSize + 16];
                FormatToBufferW(name, kElementNameSize + 16, L"%s Modification", this->GetDisplayName());
                if (auto* group = new (std::nothrow) UndoActionGroup(name)) {
                    this->GetUndoList()->Add(group);
                    container = group;
                }
            }
            SetProperties(record, addUndo, container);
        }
        if (!StrokeEditWriteBack(*this, *edit, addUndo, container))
            return false;
        edit->pathChanged = false;
        edit->pointsWarped = false;
        const P stored = GetProperties();
        if (stored.smoothed)
            edit->LoadPath(*stored.smoothed, GetStrokeWidth(stored));
        return true;
    }

    // Writes chunk 2023.
    int Save(int* status, LTaskContext* task, ChunkWriter& writer) override
    {
        int local = 0;
        int* result = status ? status : &local;
        const P record = GetProperties();
        return *result = WriteFreehandChunk(writer, task, *this, record);
    }

    // Reads chunk 2023 (header) into a default record of the kind and stores it; a stop keeps the old
    // record.
    int Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header) override
    {
        int local = 0;
        int* result = status ? status : &local;
        P record;
        if (ReadFreehandChunk(reader, header, task, *this, record) != 0)
            return *result = 1;
        SetProperties(record, false, nullptr);
        return *result = 0;
    }

    // Takes the drawn path (owned from here): it becomes the input path when there is none and the
    // smoothed path, which is then rebuilt from the input path. Stored without undo.
    void SetStrokePath(EditablePath* drawn, bool simplify)
    {
        if (!drawn)
            return;
        P record = GetProperties();
        record.SetInputPath(*drawn);
        delete record.smoothed;
        record.smoothed = drawn;
        record.RebuildSmoothedPath(simplify);
        SetProperties(record, false, nullptr);
    }

    // The kind's stroke width.
    virtual float GetStrokeWidth(const P& record) const = 0;

    // What every freehand kind gives its new stroke edit tool: the element with the path's bounds at
    // the width, the render cache, the path, the drawn flag, the group, the flips and point editing
    // as the record allows it.
    void ConfigureStrokeEditTool(StrokeEditTool& tool, const P& record, float width)
    {
        tool.AttachToElement(this, record.GetPathBounds(width));
        tool.AttachRenderCache(&this->cacheHandle, false, true);
        if (record.smoothed)
            tool.LoadPath(*record.smoothed, width);
        tool.drawn = record.drawn != 0;
        tool.group = this->group;
        tool.flippedHorizontally = record.flippedHorizontally != 0;
        tool.flippedVertically = record.flippedVertically != 0;
        tool.SetPointEditMode(record.lineEditing != 0);
    }

protected:
    virtual void SetStrokeWidth(P& record, float width) const = 0;
    // How far the effects reach beyond the stroke's outline.
    virtual float GetEffectMargin(const P& record) const { return record.GetEffectMargin(); }

    // Reads the element chunk the way every freehand kind does: chunk 2023 stores the values read so
    // far, has Load read the freehand part, and the reading goes on from the element's record;
    // readOwn handles the kind's values (false for tags it does not know, which go to the common
    // reader with stroke). Stores the record at the end; a stop gives 1.
    template <typename ReadOwn>
    int LoadStroke(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header, P& record,
                   PaintValue* stroke, ReadOwn readOwn)
    {
        int local = 0;
        int* result = status ? status : &local;
        const int read = ReadElementChunk(*this, task, reader, header, stroke, [&](ChunkHeader& chunk) {
            if (chunk.tag != kChunkFreehand)
                return readOwn(chunk);
            SetProperties(record, false, nullptr);
            int freehand = 0;
            FreehandElement<P>::Load(&freehand, task, reader, chunk);
            record = GetProperties();
            return true;
        });
        if (read != 0)
            return *result = read;
        SetProperties(record, false, nullptr);
        return *result = 0;
    }
};
