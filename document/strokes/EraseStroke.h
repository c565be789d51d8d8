// Erase strokes: what the eraser took away from an element, kept beside the element's own shape and
// applied as a mask when it draws. The strokes live in the element's frame, so every move, resize,
// rotation and flip of the element is applied to their transforms too. In a project they are chunk 19
// inside the element's record, one chunk 20 per stroke.
#pragma once

#include "document/paths/EditablePath.h"
#include "foundation/geometry/LMatrix4.h"
#include "graphics/LGdipPath.h"

#include <cstdint>

class ChunkHeader;
class ChunkReader;
class ChunkWriter;
class LTaskContext;

// Chunks and tags of the erase-stroke records.
enum EraseStrokeChunk : uint16_t {
    kChunkEraseStrokes = 19,
    kChunkEraseStroke = 20,
    kChunkEraseCentreLine = 12,
    kChunkEraseOutline = 25,
    kChunkEraseSecondOutline = 33,
    kTagEraseReferenceWidth = 1000,
    kTagEraseReferenceHeight = 1001,
    kTagEraseWidth = 1008,
    kTagEraseSoftness = 1012,
    kTagEraseTransform = 1015,
    kTagEraseArea = 1016,
    kTagEraseClear = 1018,
};

struct EraseStroke {
public:
    EraseStroke* next = nullptr;
    uint8_t area = 0;  // 1: fills its outline instead of following its centre line
    uint8_t clear = 0; // 1: the region inside the outline is cleared
    float width = 1.0f;
    int32_t softness = 0; // soft edge in pixels
    uint32_t colour = 0;  // COLORREF left in the mask
    uint8_t alpha = 255;
    EditablePath centreLine{0, 0};
    LGdipPath outline;
    LGdipPath secondOutline;
    LGdipPath workPath; // scratch of the drawing target, never stored
    LMatrix4 transform; // maps the stroke into the element's current frame

    // The defaults of a stroke read without values.
    EraseStroke();
    // Copies the centre line and the outlines (null for none); the softness is the percentage of the
    // width, rounded halves away from zero.
    EraseStroke(const EditablePath& centre, float strokeWidth, float softnessPercent, uint32_t strokeColour,
                uint8_t strokeAlpha, const LGdipPath* strokeOutline, const LGdipPath* strokeSecondOutline, bool isArea,
                bool isClear);
    EraseStroke(const EraseStroke&) = delete;
    EraseStroke& operator=(const EraseStroke&) = delete;
    ~EraseStroke() = default;

    // A deep copy of every field, the link excepted.
    void CopyFrom(const EraseStroke& other);
    // An unlinked deep copy, or null when memory runs out.
    static EraseStroke* NewCopy(const EraseStroke& other);
};

class EraseMaskList {
public:
    EraseStroke* head = nullptr; // owned, newest first

    EraseMaskList() = default;
    EraseMaskList(const EraseMaskList&) = delete;
    EraseMaskList& operator=(const EraseMaskList&) = delete;
    virtual ~EraseMaskList();

    // Inserts a deep copy at the head; the list is unchanged when memory runs out.
    virtual void AddStroke(const EraseStroke& stroke);
    // Chunk 19 with one chunk 20 per stroke from the head; 1 when progress asked to stop after a
    // stroke (chunk 19 is closed with the strokes written so far), else 0.
    virtual int Write(ChunkWriter& writer, LTaskContext* progress) const;
    // Reads the strokes of chunk 19, each put at the head, so a list comes back in reverse order.
    // Missing values take the defaults and unknown chunks are skipped; gives 0.
    virtual int Read(ChunkReader& reader, ChunkHeader& header);

    // Replaces the strokes by deep copies of other's, in their order.
    void CopyFrom(const EraseMaskList& other);
    void Clear();
    uint32_t GetCount() const;

    // Every stroke's transform becomes its transform followed by matrix.
    void ApplyTransform(const LMatrix4& matrix);
    void Offset(float dx, float dy);
    void Rotate(float degrees, float cx, float cy);
    void ScaleAbout(float sx, float sy, float px, float py);
    // Mirrors about the centre in the element's own frame (rotated by elementAngle degrees).
    void Flip(bool horizontal, float cx, float cy, float elementAngle);
    // Follows the element's box from the old rectangle to the new one, for its stroke width.
    void FitToBounds(const LRectF& oldBounds, const LRectF& newBounds, float strokeWidth);
};
