// The image element's record in a project file: its values written into the element chunk the layer
// opened, the picture as PNG, the traced paths each in a chunk of its own; read back in the order met.
#include "elements/images/ImageElement.h"

#include "document/bases/ElementChunk.h"
#include "document/records/PropertyRecords.h"
#include "elements/ElementRecordTags.h"
#include "elements/images/PictureRecord.h"
#include "elements/images/VectorizationPathElement.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/BlendModeFeature.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/threads/LTaskContext.h"

#include <new>

namespace {

enum : uint16_t {
    kTagWidth = 1000,
    kTagHeight = 1001,
    kTagPicture = 2022,
    kChunkTracedPaths = 2031,
    kChunkTracedPath = 4,
    kTagVectorDetail = 2032,
    kTagVectorised = 2033,
    kTagFlipHorizontal = 2043,
    kTagFlipVertical = 2044,
    kTagFramePicture = 2048,
    kTagFramePictureIndex = 2049,
    kTagWatermark = 2050,
    kTagOpacity = 2051,
    kTagScale = 2052,
    kTagAlignment = 2053,
    kTagManualPositioning = 2054,
    kTagCanvasWidth = 2055,
    kTagCanvasHeight = 2056,
    kTagSketchEffect = 2094,
    kTagSketchStrength = 2095,
    kTagEffectsImage = 2100,
};

bool SaveStopped(LTaskContext* task)
{
    return task && task->IsStopRequested();
}

int32_t Rounded(float value)
{
    return static_cast<int32_t>(RoundFloat(BoundRecordValue(value, 0.0f)));
}

// A whole-number value of the geometry, held within the record limits.
bool ReadBoundedInt(ChunkHeader& chunk, float& value)
{
    int32_t number = 0;
    if (!chunk.ReadInt(number))
        return false;
    value = BoundRecordValue(static_cast<float>(number), 0.0f);
    return true;
}

int ReadTracedPaths(ImageProperties& record, LTaskContext* task, ChunkReader& reader, ChunkHeader& header)
{
    Element* head = nullptr;
    Element** tail = &head;
    ChunkCursor cursor;
    if (cursor.OpenChild(reader, header)) {
        do {
            ChunkHeader& chunk = cursor.Current();
            if (chunk.tag != kChunkTracedPath || chunk.valueType != kChunkContainer)
                continue;
            auto* path = new (std::nothrow) VectorizationPathElement(VectorizationPathProperties());
            if (!path)
                continue;
            int status = 0;
            path->Load(&status, nullptr, reader, chunk);
            *tail = path;
            tail = &path->next;
            if (task)
                task->SetProgress(cursor.GetProgress());
            if (SaveStopped(task) || status == 1) {
                TracedPathList::DeleteChain(head);
                return 1;
            }
        } while (cursor.Next());
    }
    record.SetPathList(head);
    return 0;
}

} // namespace

int ImageElement::Save(int* status, LTaskContext* task, ChunkWriter& writer)
{
    int local = 0;
    int* result = status ? status : &local;
    Guard guard(m_lock);
    ImageProperties& r = m_record;
    WriteCommonTags(writer);
    if (r.blendMode != 0)
        writer.WriteInt32(kTagBlendMode, r.blendMode);
    const int picture = WriteImageRecord(writer, task, r.picture, kTagPicture);
    if (picture != 0)
        return *result = picture;
    if (SaveStopped(task))
        return *result = 1;
    writer.WriteInt32(kTagX, Rounded(r.x));
    writer.WriteInt32(kTagY, Rounded(r.y));
    writer.WriteInt32(kTagWidth, Rounded(r.width));
    writer.WriteInt32(kTagHeight, Rounded(r.height));
    writer.WriteFloat(kTagRotation, r.rotation);
    writer.WriteBool(kTagFlipHorizontal, r.flipHorizontal != 0);
    writer.WriteBool(kTagFlipVertical, r.flipVertical != 0);
    writer.WriteBool(kTagVectorised, r.vectorised != 0);
    writer.WriteBool(kTagFramePicture, r.framePicture != 0);
    writer.WriteBool(kTagWatermark, r.watermark != 0);
    if (r.watermark) {
        writer.WriteInt32(kTagCanvasWidth, r.canvasWidth);
        writer.WriteInt32(kTagCanvasHeight, r.canvasHeight);
        writer.WriteInt32(kTagOpacity, r.opacity);
        writer.WriteFloat(kTagScale, r.scale);
        writer.WriteBool(kTagManualPositioning, r.manualPositioning != 0);
        writer.WriteInt32(kTagAlignment, r.alignment);
    }
    if (SaveStopped(task))
        return *result = 1;
    writer.WriteInt32(kTagVectorDetail, r.vectorDetail);
    writer.WriteInt32(kTagFramePictureIndex, r.framePictureIndex);
    writer.WriteBool(kTagSketchEffect, r.sketchEffect != 0);
    writer.WriteInt32(kTagSketchStrength, r.sketchStrength);
    writer.WriteBool(kTagEffectsImage, r.effectsImage != 0);
    if (r.EraseMaskList::Write(writer, task) != 0 || SaveStopped(task))
        return *result = 1;

    // The record takes a list of its own, so no other copy changes it while it is written.
    r.DetachPathList();
    writer.BeginContainer(kChunkTracedPaths);
    for (Element* path = r.paths ? r.paths->head : nullptr; path; path = path->next) {
        writer.BeginContainer(kChunkTracedPath);
        int written = 0;
        path->Save(&written, task, writer);
        writer.EndChunk();
        if (written != 0) {
            writer.EndChunk();
            return *result = written;
        }
    }
    writer.EndChunk();
    WriteRectRecord(writer, r.pathFit);
    return *result = 0;
}

int ImageElement::Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header)
{
    int local = 0;
    int* result = status ? status : &local;
    ImageProperties record = GetProperties();
    bool pictureFailed = false;
    int pathsRead = 0;
    const int read = ReadElementChunk(*this, task, reader, header, nullptr, [&](ChunkHeader& chunk) {
        bool flag = false;
        int32_t number = 0;
        float value = 0.0f;
        if (pictureFailed || pathsRead != 0) {
            chunk.SkipPayload();
            return true;
        }
        switch (chunk.tag) {
        case kTagBlendMode:
            // Blend modes above 0 are a feature behind the flag.
            if (chunk.ReadInt(number) && (number <= 0 || IsFeatureFuwdOn()) && number != kImageRefusedBlendMode)
                record.blendMode = number;
            return true;
        case kTagPicture:
            if (ReadPictureChunk(chunk, record.picture))
                record.imageSupplied = 1;
            else
                pictureFailed = true;
            return true;
        case kTagX:
            ReadBoundedInt(chunk, record.x);
            return true;
        case kTagY:
            ReadBoundedInt(chunk, record.y);
            return true;
        case kTagWidth:
            ReadBoundedInt(chunk, record.width);
            return true;
        case kTagHeight:
            ReadBoundedInt(chunk, record.height);
            return true;
        case kTagRotation:
            if (ReadBoundedFloat(chunk, value, -36000.0f, 36000.0f))
                record.rotation = value;
            return true;
        case kTagFlipHorizontal:
            if (chunk.ReadBool(flag))
                record.flipHorizontal = flag ? 1 : 0;
            return true;
        case kTagFlipVertical:
            if (chunk.ReadBool(flag))
                record.flipVertical = flag ? 1 : 0;
            return true;
        case kTagVectorised:
            if (chunk.ReadBool(flag))
                record.vectorised = flag ? 1 : 0;
            return true;
        case kTagFramePicture:
            if (chunk.ReadBool(flag) && flag)
                record.framePicture = 1;
            return true;
        case kTagWatermark:
            if (chunk.ReadBool(flag) && flag)
                record.watermark = 1;
            return true;
        case kTagEffectsImage:
            if (chunk.ReadBool(flag) && flag)
                record.effectsImage = 1;
            return true;
        case kTagCanvasWidth:
            chunk.ReadInt(record.canvasWidth);
            return true;
        case kTagCanvasHeight:
            chunk.ReadInt(record.canvasHeight);
            return true;
        case kTagOpacity:
            if (chunk.ReadInt(number))
                record.opacity = number < 0 ? 0 : number > 255 ? 255 : number;
            return true;
        case kTagScale:
            if (ReadBoundedFloat(chunk, value))
                record.SetWatermarkScale(value);
            return true;
        case kTagManualPositioning:
            if (chunk.ReadBool(flag))
                record.manualPositioning = flag ? 1 : 0;
            return true;
        case kTagAlignment:
            if (chunk.ReadInt(number))
                record.AlignWatermark(number);
            return true;
        case kTagVectorDetail:
            chunk.ReadInt(record.vectorDetail);
            return true;
        case kTagFramePictureIndex:
            chunk.ReadInt(record.framePictureIndex);
            return true;
        case kTagSketchEffect:
            if (chunk.ReadBool(flag))
                record.sketchEffect = flag ? 1 : 0;
            return true;
        case kTagSketchStrength:
            chunk.ReadInt(record.sketchStrength);
            return true;
        case kChunkEraseStrokes:
            record.EraseMaskList::Read(reader, chunk);
            return true;
        case kChunkTracedPaths:
            pathsRead = ReadTracedPaths(record, task, reader, chunk);
            return true;
        case kRecordRect:
            record.pathFit = ReadRectRecord(reader, chunk);
            return true;
        default: // name, visibility and group are Element's
            return false;
        }
    });
    if (pictureFailed || !record.picture.IsValid())
        return *result = 2;
    if (read != 0 || pathsRead != 0)
        return *result = 1;
    Guard guard(m_lock);
    m_record = record;
    m_record.picture.TakeFrom(record.picture);
    m_record.imageSupplied = 1;
    m_image.Free();
    return *result = 0;
}
