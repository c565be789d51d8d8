#include "elements/images/VectorizationPathElement.h"

#include "document/bases/ElementChunk.h"
#include "document/records/PropertyRecords.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"

#include <new>
#include <vector>

namespace {

enum : uint16_t {
    kTagPathKind = 1000,
    kTagPathOwner = 1001,
    kChunkPathPoints = 13,
};

} // namespace

VectorizationPathProperties::VectorizationPathProperties(const VectorizationPathProperties& other)
        : EraseMaskList(), outline(other.outline), points(other.points), colour(other.colour)
{}

VectorizationPathProperties& VectorizationPathProperties::operator=(const VectorizationPathProperties& other)
{
    if (&other == this)
        return *this;
    colour = other.colour;
    outline.Assign(other.outline);
    points.Assign(other.points);
    return *this;
}

void VectorizationPathProperties::SetPath(const EditablePath& path)
{
    outline.Reset();
    points.Assign(path);
    for (const PathPoint* point = points.First(); point && point->Next(); point = point->Next())
        outline.AddLineBetween(point->position, point->Next()->position);
}

VectorizationPathElement::VectorizationPathElement(const VectorizationPathProperties& record) : PropertyElement(record)
{
    SetName(L"Vectorization Path");
}

LRectF& VectorizationPathElement::GetBounds(LRectF& out) const
{
    out = LRectF{0, 0, 0, 0};
    return out;
}

Element* VectorizationPathElement::Clone() const
{
    return new (std::nothrow) VectorizationPathElement(GetProperties());
}

const wchar_t* VectorizationPathElement::GetTypeKey() const
{
    return kSimplePathTypeKey;
}

int VectorizationPathElement::DrawVector(int* status, LTaskContext*, DrawTarget* target)
{
    int local = 0;
    int* result = status ? status : &local;
    if (!target)
        return *result = kDrawNotDrawn;
    Guard guard(m_lock);
    if (target->DrawTracedPath(&m_record.outline, m_record.colour))
        return *result = kDrawDone;
    TracedPathRecord record;
    record.points = &m_record.points;
    LColor colour = m_record.colour;
    if (target->WriteTracedPath(&record, reinterpret_cast<uint8_t*>(&colour)))
        return *result = kDrawDone;
    return *result = kDrawNotDrawn;
}

int VectorizationPathElement::Save(int* status, LTaskContext*, ChunkWriter& writer)
{
    int local = 0;
    int* result = status ? status : &local;
    const VectorizationPathProperties record = GetProperties();
    WriteCommonTags(writer);
    WriteColourRecord(writer, record.colour.colour, record.colour.alpha);
    writer.WriteInt32(kTagPathKind, static_cast<int32_t>(record.points.referenceWidth));
    writer.WriteInt32(kTagPathOwner, static_cast<int32_t>(record.points.referenceHeight));
    writer.BeginContainer(kChunkPathPoints);
    for (const PathPoint* point = record.points.First(); point; point = point->Next())
        WritePointRecord(writer, point->position.x, point->position.y);
    writer.EndChunk();
    return *result = 0;
}

int VectorizationPathElement::Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header)
{
    int local = 0;
    int* result = status ? status : &local;
    VectorizationPathProperties record = GetProperties();
    int32_t kind = 0, owner = 0;
    std::vector<LPointF> corners;
    const int read = ReadElementChunk(*this, task, reader, header, nullptr, [&](ChunkHeader& chunk) {
        switch (chunk.tag) {
        case kRecordColour:
            record.colour = ReadColourRecord(reader, chunk);
            return true;
        case kTagPathKind:
            chunk.ReadInt(kind);
            return true;
        case kTagPathOwner:
            chunk.ReadInt(owner);
            return true;
        case kChunkPathPoints: {
            ChunkCursor cursor;
            if (cursor.OpenChild(reader, chunk)) {
                do {
                    if (cursor.Current().tag == kRecordPoint)
                        corners.push_back(ReadPointRecord(reader, cursor.Current()));
                } while (cursor.Next());
            }
            return true;
        }
        default:
            return false;
        }
    });
    if (read != 0)
        return *result = read;
    EditablePath path(static_cast<uint32_t>(kind), static_cast<uint32_t>(owner));
    for (const LPointF& corner : corners) {
        if (PathPoint* point = PathPoint::NewAt(corner))
            path.AddPoint(point, false, false);
    }
    record.SetPath(path);
    SetProperties(record, false, nullptr);
    return *result = 0;
}
