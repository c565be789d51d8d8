#include "document/strokes/EraseStroke.h"

#include "document/records/PropertyRecords.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/threads/LTaskContext.h"

#include <cfloat>
#include <cmath>

EraseStroke::EraseStroke()
{
    transform.SetIdentity();
}

EraseStroke::EraseStroke(const EditablePath& centre, float strokeWidth, float softnessPercent, uint32_t strokeColour,
                         uint8_t strokeAlpha, const LGdipPath* strokeOutline, const LGdipPath* strokeSecondOutline,
                         bool isArea, bool isClear)
        : area(isArea ? 1 : 0), clear(isClear ? 1 : 0), width(strokeWidth),
          softness(static_cast<int32_t>(RoundDouble(static_cast<double>(strokeWidth) * softnessPercent * 0.01))),
          colour(strokeColour), alpha(strokeAlpha)
{
    centreLine.Assign(centre);
    if (strokeOutline)
        outline.Assign(*strokeOutline);
    if (strokeSecondOutline)
        secondOutline.Assign(*strokeSecondOutline);
    transform.SetIdentity();
}

void EraseStroke::CopyFrom(const EraseStroke& other)
{
    if (this == &other)
        return;
    area = other.area;
    clear = other.clear;
    width = other.width;
    softness = other.softness;
    colour = other.colour;
    alpha = other.alpha;
    centreLine.Assign(other.centreLine);
    outline.Assign(other.outline);
    secondOutline.Assign(other.secondOutline);
    workPath.Assign(other.workPath);
    transform = other.transform;
}

EraseStroke* EraseStroke::NewCopy(const EraseStroke& other)
{
    auto* stroke = new EraseStroke();
    if (stroke)
        stroke->CopyFrom(other);
    return stroke;
}

EraseMaskList::~EraseMaskList()
{
    Clear();
}

void EraseMaskList::Clear()
{
    while (head) {
        EraseStroke* stroke = head;
        head = stroke->next;
        delete stroke;
    }
}

uint32_t EraseMaskList::GetCount() const
{
    uint32_t count = 0;
    for (const EraseStroke* stroke = head; stroke; stroke = stroke->next)
        ++count;
    return count;
}

void EraseMaskList::AddStroke(const EraseStroke& stroke)
{
    EraseStroke* copy = EraseStroke::NewCopy(stroke);
    if (!copy)
        return;
    copy->next = head;
    head = copy;
}

void EraseMaskList::CopyFrom(const EraseMaskList& other)
{
    if (this == &other)
        return;
    Clear();
    EraseStroke* tail = nullptr;
    for (const EraseStroke* stroke = other.head; stroke; stroke = stroke->next) {
        EraseStroke* copy = EraseStroke::NewCopy(*stroke);
        if (!copy)
            continue; // the list stays a valid list, one stroke short
        if (tail)
            tail->next = copy;
        else
            head = copy;
        tail = copy;
    }
}

void EraseMaskList::ApplyTransform(const LMatrix4& matrix)
{
    for (EraseStroke* stroke = head; stroke; stroke = stroke->next)
        stroke->transform.Multiply(matrix);
}

void EraseMaskList::Offset(float dx, float dy)
{
    if (dx == 0.0f && dy == 0.0f)
        return;
    LMatrix4 m;
    m.SetIdentity();
    m.Translate(dx, dy);
    ApplyTransform(m);
}

void EraseMaskList::Rotate(float degrees, float cx, float cy)
{
    if (degrees == 0.0f)
        return;
    // T(-c) x R x T(c): each Translate and Rotate multiplies from the left.
    LMatrix4 m;
    m.SetIdentity();
    m.Translate(cx, cy);
    m.Rotate(degrees * 0.01745329251f);
    m.Translate(-cx, -cy);
    ApplyTransform(m);
}

void EraseMaskList::ScaleAbout(float sx, float sy, float px, float py)
{
    if (sx == 1.0f && sy == 1.0f)
        return;
    LMatrix4 m;
    m.SetIdentity();
    m.Translate(px, py);
    m.PreScale(sx, sy);
    m.Translate(-px, -py);
    ApplyTransform(m);
}

void EraseMaskList::Flip(bool horizontal, float cx, float cy, float elementAngle)
{
    if (!head)
        return;
    const bool turned = std::fabs(elementAngle) > FLT_EPSILON;
    if (turned)
        Rotate(-elementAngle, cx, cy);
    if (horizontal)
        ScaleAbout(-1.0f, 1.0f, cx, cy);
    else
        ScaleAbout(1.0f, -1.0f, cx, cy);
    if (turned)
        Rotate(elementAngle, cx, cy);
}

void EraseMaskList::FitToBounds(const LRectF& oldBounds, const LRectF& newBounds, float strokeWidth)
{
    if (newBounds.left != oldBounds.left || newBounds.top != oldBounds.top)
        Offset(newBounds.left - oldBounds.left, newBounds.top - oldBounds.top);
    if (newBounds.Width() == oldBounds.Width() && newBounds.Height() == oldBounds.Height())
        return;
    // A box without extent on an axis (a horizontal or vertical line) gives no scale on that axis.
    const float oldWidth = oldBounds.Width() + strokeWidth;
    const float oldHeight = oldBounds.Height() + strokeWidth;
    const float sx = oldWidth != 0.0f ? (newBounds.Width() + strokeWidth) / oldWidth : 1.0f;
    const float sy = oldHeight != 0.0f ? (newBounds.Height() + strokeWidth) / oldHeight : 1.0f;
    ScaleAbout(sx, sy, newBounds.left - strokeWidth / 2.0f, newBounds.top - strokeWidth / 2.0f);
}

int EraseMaskList::Write(ChunkWriter& writer, LTaskContext* progress) const
{
    writer.BeginContainer(kChunkEraseStrokes);
    for (const EraseStroke* stroke = head; stroke; stroke = stroke->next) {
        writer.BeginContainer(kChunkEraseStroke);
        writer.WriteBytes(kTagEraseTransform, stroke->transform.m, sizeof(stroke->transform.m));
        writer.WriteBool(kTagEraseArea, stroke->area != 0);
        writer.WriteBool(kTagEraseClear, stroke->clear != 0);
        writer.WriteFloat(kTagEraseWidth, stroke->width);
        writer.WriteInt32(kTagEraseSoftness, stroke->softness);
        WriteColourRecord(writer, stroke->colour, stroke->alpha);
        writer.BeginContainer(kChunkEraseCentreLine);
        writer.WriteInt32(kTagEraseReferenceWidth, static_cast<int32_t>(stroke->centreLine.referenceWidth));
        writer.WriteInt32(kTagEraseReferenceHeight, static_cast<int32_t>(stroke->centreLine.referenceHeight));
        for (const PathPoint* anchor = stroke->centreLine.First(); anchor; anchor = anchor->Next())
            WritePointRecord(writer, anchor->position.x, anchor->position.y);
        writer.EndChunk();
        if (stroke->outline.HasPoints())
            WritePathRecord(writer, kChunkEraseOutline, stroke->outline);
        if (stroke->secondOutline.HasPoints())
            WritePathRecord(writer, kChunkEraseSecondOutline, stroke->secondOutline);
        writer.EndChunk();
        if (progress && progress->IsStopRequested()) {
            writer.EndChunk();
            return 1;
        }
    }
    writer.EndChunk();
    return 0;
}

namespace {

// False when an entry is not finite; else holds every entry within the records' magnitude.
bool BoundMatrixEntries(float (&m)[16])
{
    for (float& entry : m) {
        if (!std::isfinite(entry))
            return false;
        entry = BoundRecordValue(entry, 0.0f);
    }
    return true;
}

// The centre line of chunk 12: its reference size and one corner anchor per point chunk.
void ReadCentreLine(ChunkReader& reader, ChunkHeader& header, EditablePath& line)
{
    int32_t width = 0;
    int32_t height = 0;
    LList anchors;
    ChunkCursor cursor;
    for (bool more = cursor.OpenChild(reader, header); more; more = cursor.Next()) {
        ChunkHeader& chunk = cursor.Current();
        if (chunk.tag == kTagEraseReferenceWidth) {
            chunk.ReadInt(width);
        } else if (chunk.tag == kTagEraseReferenceHeight) {
            chunk.ReadInt(height);
        } else if (chunk.tag == kRecordPoint && chunk.valueType == kChunkContainer) {
            const LPointF p = ReadPointRecord(reader, chunk);
            if (PathPoint* anchor = PathPoint::NewAt(p))
                anchors.Append(anchor);
        }
    }
    line.ClearPoints();
    line.referenceWidth = static_cast<uint32_t>(width);
    line.referenceHeight = static_cast<uint32_t>(height);
    line.points = anchors;
}

} // namespace

int EraseMaskList::Read(ChunkReader& reader, ChunkHeader& header)
{
    ChunkCursor strokes;
    for (bool more = strokes.OpenChild(reader, header); more; more = strokes.Next()) {
        ChunkHeader& strokeChunk = strokes.Current();
        if (strokeChunk.tag != kChunkEraseStroke || strokeChunk.valueType != kChunkContainer)
            continue;
        EraseStroke* stroke = new EraseStroke();
        if (!stroke)
            continue; // out of memory: the stroke is passed over, the list stays valid
        ChunkCursor values;
        for (bool value = values.OpenChild(reader, strokeChunk); value; value = values.Next()) {
            ChunkHeader& chunk = values.Current();
            const bool container = chunk.valueType == kChunkContainer;
            switch (chunk.tag) {
            case kTagEraseTransform: {
                // A matrix with a non-finite entry is passed over, the others held in range, so
                // that a damaged file cannot carry the outlines out of what paths can take.
                float m[16];
                if (!container && chunk.ReadBytes(m, sizeof(m)) && BoundMatrixEntries(m))
                    CopyMatrix4x4F(stroke->transform.m, m);
                break;
            }
            case kTagEraseArea:
            case kTagEraseClear: {
                bool flag = false;
                if (!container && chunk.ReadBool(flag))
                    (chunk.tag == kTagEraseArea ? stroke->area : stroke->clear) = flag ? 1 : 0;
                break;
            }
            case kTagEraseWidth:
                if (!container)
                    ReadBoundedFloat(chunk, stroke->width, 0.0f, kMaxRecordMagnitude);
                break;
            case kTagEraseSoftness:
                if (!container)
                    chunk.ReadInt(stroke->softness);
                break;
            case kRecordColour:
                if (container) {
                    const LColor c = ReadColourRecord(reader, chunk);
                    stroke->colour = c.colour;
                    stroke->alpha = c.alpha;
                }
                break;
            case kChunkEraseCentreLine:
                if (container)
                    ReadCentreLine(reader, chunk, stroke->centreLine);
                break;
            case kChunkEraseOutline:
                if (container)
                    ReadPathRecord(reader, chunk, stroke->outline);
                break;
            case kChunkEraseSecondOutline:
                if (container)
                    ReadPathRecord(reader, chunk, stroke->secondOutline);
                break;
            default:
                break;
            }
        }
        stroke->next = head;
        head = stroke;
    }
    return 0;
}
