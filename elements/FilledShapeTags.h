#pragma once
// The values every filled shape (rectangle, ellipse, circle, triangle, polygon) writes into its element
// chunk after the common tags, and their reader. A kind writes its own values at the slots it keeps
// them in and reads its own tags before handing the rest here.
#include "document/bases/Element.h"
#include "document/records/PropertyRecords.h"
#include "elements/ElementRecordTags.h"
#include "elements/FilledShapeProperties.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"

class LTaskContext;

// Where a kind's own values stand among the shared ones, so that each kind keeps its file layout.
enum class FilledShapeSlot { AfterStroke, AfterBounds, AfterRotation };

// The erase strokes, the fill (a gradient container or a paint record), the drop shadow, the bevel size
// and the glows: 0 written, the erase strokes' code when they fail, 2 when the fill cannot be written.
int WriteFilledShapeEffects(ChunkWriter& writer, LTaskContext* task, const FilledShapeProperties& record);

// The blend mode (when not 0), the stroke, the stroke width, the bounds, the rotation and the effects,
// with writeOwn(slot) called at each FilledShapeSlot for the kind's values. WriteFilledShapeEffects'
// result.
template <typename WriteOwn>
int WriteFilledShapeTags(ChunkWriter& writer, LTaskContext* task, const FilledShapeProperties& record,
                         WriteOwn&& writeOwn)
{
    if (record.blendMode != 0)
        writer.WriteInt32(kTagBlendMode, record.blendMode);
    Element::WriteStrokeTag(writer, record.stroke);
    writeOwn(FilledShapeSlot::AfterStroke);
    writer.WriteFloat(kTagStrokeWidth, record.strokeWidth);
    WriteRectRecord(writer, record.bounds);
    writeOwn(FilledShapeSlot::AfterBounds);
    writer.WriteFloat(kTagRotation, record.rotation);
    writeOwn(FilledShapeSlot::AfterRotation);
    return WriteFilledShapeEffects(writer, task, record);
}

// One shared value other than the bounds: the blend mode (above 0 only while the feature flag "Fuwd"
// is on, 11 never), the rotation (a non-finite or huge angle is passed over), the erase strokes, the
// fill, the drop shadow, the bevel and the glows. False for any other tag: the stroke width and the
// kind's values are the kind's own; name, visibility, group and stroke are Element's.
bool ReadFilledShapeValue(ChunkReader& reader, ChunkHeader& chunk, FilledShapeProperties& record);

// ReadFilledShapeValue and the bounds, set through the kind's record so that a kind whose record keeps
// more than the box (the polygon's corners) refits it.
template <typename P>
bool ReadFilledShapeTag(ChunkReader& reader, ChunkHeader& chunk, P& record)
{
    if (chunk.tag == kRecordRect) {
        const LRectF box = ReadRectRecord(reader, chunk);
        record.SetBounds(box.left, box.top, box.right, box.bottom);
        return true;
    }
    return ReadFilledShapeValue(reader, chunk, record);
}
