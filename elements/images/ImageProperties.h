#pragma once
// The property record of every image kind (image, frame, watermark, sketch image, effects image): the
// picture's place, size, rotation and flips, the vectorisation and sketch settings, the watermark's
// placement on the canvas, the erase strokes, and the traced paths shared between copies.
//
// Copies carry no picture: the copy constructor and assignment take every other field and share the
// traced paths, while the picture stays with the record it was put into. A picture passes from one
// record to another only through TakeImageFrom, so undo copies and render copies never copy pixels.
#include "document/strokes/EraseStroke.h"
#include "foundation/geometry/LGeometry.h"
#include "imaging/LImage.h"

#include <windows.h>

#include <cstdint>

class Element;

// The blend mode that records never take over from another record, and elements refuse.
constexpr int32_t kImageRefusedBlendMode = 11;
// The blend mode of the effects image (Color).
constexpr int32_t kEffectsBlendMode = 8;
// Watermark alignment codes: 3111 to 3119 top-left to bottom-right by rows, 3120 manual.
constexpr int32_t kAlignTopLeft = 3111;
constexpr int32_t kAlignCentre = 3115;
constexpr int32_t kAlignManual = 3120;
constexpr int32_t kNoAlignment = -1;
// Vectorisation detail of a new record.
constexpr int32_t kDefaultVectorDetail = 50;

// The traced path elements of a record, linked through Element::next, shared by every copy. The count
// changes only with interlocked operations.
struct TracedPathList {
    Element* head = nullptr; // owned
    volatile LONG references = 1;

    // A new holder with one reference, or null when memory runs out.
    static TracedPathList* New();
    // Takes one reference from *holder (null is left alone); the last one deletes the elements and the
    // holder. *holder is null afterwards.
    static void DropReference(TracedPathList*& holder);
    // Deletes every element of a chain through its virtual destructor.
    static void DeleteChain(Element* head);
};

// The lock of a shared traced path list, shared and counted like the list.
struct TracedPathLock {
    CRITICAL_SECTION section;
    volatile LONG references = 1;

    TracedPathLock() { InitializeCriticalSection(&section); }
    ~TracedPathLock() { DeleteCriticalSection(&section); }
    TracedPathLock(const TracedPathLock&) = delete;
    TracedPathLock& operator=(const TracedPathLock&) = delete;

    static TracedPathLock* New();
    // Takes one reference; the last one frees the lock. *holder is null afterwards.
    static void DropReference(TracedPathLock*& holder);
};

class ImageProperties : public EraseMaskList {
public:
    int32_t blendMode = 0;
    uint8_t vectorised = 0;    // draw the traced paths instead of the picture
    uint8_t sketchEffect = 0;  // draw the picture through the sketch effect
    uint8_t sketchLock = 0;    // sketch images: the sketch flag is not taken over; not stored
    uint8_t effectsImage = 0;  // painted by the colorize brush
    uint8_t imageSupplied = 0; // the record carries a new picture for the element; not stored
    uint8_t imageWanted = 0;   // copy the source picture even without imageSupplied; not stored
    uint8_t flipHorizontal = 0;
    uint8_t flipVertical = 0;
    int32_t vectorDetail = kDefaultVectorDetail;
    int32_t sketchStrength = 0;
    float x = 0, y = 0;            // top-left corner of the unrotated rectangle
    float width = 0, height = 0;   // displayed size in canvas units
    float rotation = 0;            // degrees about the rectangle's centre
    LRectF pathFit = {0, 0, 0, 0}; // the rectangle the traced paths were made for
    uint8_t framePicture = 0;      // the picture is a built-in frame picture
    int32_t framePictureIndex = 0;
    uint8_t watermark = 0;
    int32_t alignment = kNoAlignment;
    int32_t opacity = 0; // watermark opacity 0 to 255
    float scale = 0;     // watermark scale in percent
    uint8_t manualPositioning = 0;
    int32_t canvasWidth = 0, canvasHeight = 0;
    LImage picture; // never copied by assignment
    TracedPathList* paths = nullptr;
    TracedPathLock* pathLock = nullptr;

    // Defaults, an empty picture and new path holders (null when memory ran out).
    ImageProperties();
    // A record without holders, then assigned.
    ImageProperties(const ImageProperties& other);
    // Every field but the picture and the image-supplied flag; the blend mode unless the source's is
    // 11; the erase strokes copied; the path holders shared.
    ImageProperties& operator=(const ImageProperties& other);
    // A last path list goes to the deletion thread before the holders are released.
    ~ImageProperties() override;

    LRectF GetRect() const { return LRectF{x, y, x + width, y + height}; }
    void SetRect(const LRectF& rect);
    // The flips as a mirror operation of LImage::TransformInPlace: 1 horizontal, 2 vertical, 3 both.
    int32_t MakeFlipMode() const { return (flipHorizontal ? 1 : 0) | (flipVertical ? 2 : 0); }
    // Axis-aligned bounds of the rectangle rotated about its centre.
    LRectF GetRotatedBounds() const;

    // Copies the source's picture into this record (pixel format 0) when it is valid and either the
    // source supplies it or this record wants it; both flags are cleared then (the source's too). False
    // when nothing was taken or the copy could not be made (the record's picture is then empty).
    bool TakeImageFrom(ImageProperties& source);
    // The same for a source that stays as it is.
    bool CopyImageFrom(const ImageProperties& source);

    // Watermark placement; see the alignment codes above. Only for a watermark with both canvas sizes.
    void AlignWatermark(int32_t code);
    void SetWatermarkScale(float percent);
    void WatermarkScaleFromSize();

    // Under the path lock.
    uint32_t CountPaths() const;
    // Gives this record a list of its own (a copy of the shared one, each path cloned); false when
    // memory ran out, the record then keeps sharing.
    bool DetachPathList();
    // Replaces the list by a new holder of the chain (owned from now on) and resets the fit rectangle
    // to the current size; false, the chain deleted, when memory ran out.
    bool SetPathList(Element* chain);
    // Shares the source's holders (the old ones released).
    void SharePathsFrom(const ImageProperties& source);
};
