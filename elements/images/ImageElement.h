#pragma once
// The image element: a raster picture on a layer, moved, resized, rotated, flipped, distorted through
// its edit tool, cropped with the project, drawn with a blend mode, through the sketch effect or as
// paths traced from the picture. Its record in a project file embeds the picture as PNG. The frame,
// watermark, sketch image and effects image (ImageKinds.h) are image elements with a few settings
// fixed.
//
// The picture lives in the element's record and is read only under the element's lock: copies of the
// record (GetProperties) carry none. Changes that replace the picture go through
// ApplyPropertiesWithUndo or the edit tool, whose undo steps keep the replaced picture.
#include "document/bases/PropertyElement.h"
#include "elements/images/ImageProperties.h"

#include <new>

class TransformTool;

class ImageElement : public PropertyElement<ImageProperties> {
public:
    // Named "Image"; the picture is moved into the record (left empty) and sized to its pixels.
    explicit ImageElement(LImage& picture);
    // Named "Image"; the record is assigned and its picture copied (pixel format 0) when valid.
    explicit ImageElement(const ImageProperties& record);

    Tool* CreateEditTool() override;
    bool ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container) override;
    // The project's crop: (dx, dy, px, py) is the crop rectangle's left, top, right and bottom.
    void MoveBy(float dx, float dy, float px, float py, UndoActionGroup* container) override;
    void ScaleBy(float sx, float sy, bool addUndo) override;
    void SetPosition(float x, float y, bool relative, bool addUndo) override;
    // The rectangle rotated about its centre; no margin.
    LRectF& GetBounds(LRectF& out) const override;
    Element* Clone() const override;
    bool IsPlain() const override { return false; }
    bool HoldsRasterPicture() const override;
    bool IsVectorizedImage() const override;
    // The record holds no picture yet.
    bool IsImageLoading() const override;
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override;
    int Save(int* status, LTaskContext* task, ChunkWriter& writer) override;
    // A picture that does not decode gives 2.
    int Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header) override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::Image; }
    int32_t GetBlendMode() const override;
    // Mode 11 is refused.
    bool SetBlendMode(int32_t mode, bool addUndo, UndoActionGroup* container) override;
    // Takes the settings the option panels hold (vectorisation, sketch, flips, rotation, frame picture,
    // watermark placement, the blend mode while "Fuwd" is on, a supplied picture).
    void ApplyStyleFrom(const ImageProperties& style, bool addUndo, UndoActionGroup* container) override;

    void SetDisplaySize(float width, float height);
    void SetWatermarkScale(float percent);
    void SetWatermarkOpacity(int32_t opacity);
    void SetManualPositioning(bool on);
    // The canvas size the watermark is placed in.
    void SetCanvasSizeFrom(int32_t canvasWidth, int32_t canvasHeight);
    // Makes the element a watermark, then aligns it.
    void AlignWatermark(int32_t code);
    // Stores the record; a picture it supplies replaces the element's. With addUndo the step goes into
    // container, else into the element's undo list, and its undo brings the replaced picture back.
    void ApplyPropertiesWithUndo(ImageProperties& record, bool addUndo, UndoActionGroup* container);

    // A format-0 copy of the picture, taken under the lock; false without one.
    bool CopyPicture(LImage& out) const;
    // The number of traced paths.
    uint32_t CountPaths() const;

    // What ImageModificationAction restores, each under the lock after marking the cache stale.
    void RestoreGeometry(float rotation, const LRectF& rect, LImage& snapshot);
    void RestoreSettings(const ImageProperties& values);
    void RestoreWatermark(int32_t alignment, int32_t opacity, float scale, bool manual);
    // Undo and redo of ApplyPropertiesWithUndo: the record stored, the snapshot exchanged with the
    // picture when it holds one.
    void RestoreRecord(const ImageProperties& record, LImage& snapshot);

protected:
    // A copy of the record with a copy of the picture, taken under the lock.
    void CopyRecordWithPicture(ImageProperties& out) const;
    // A new element of the kind built from a copy of the record and the picture; the element is made
    // after the lock is left.
    template <typename Kind>
    Element* CloneAs() const
    {
        ImageProperties copy;
        CopyRecordWithPicture(copy);
        return new (std::nothrow) Kind(copy);
    }
    // Loads a built-in frame picture (0: resource 2345, 1: resource 2344) into the record.
    void LoadFramePicture(int32_t index);
    // Records a geometry step (old rectangle and rotation to new, the picture's snapshot) into
    // container or the undo list; nothing when neither is given. Called under the lock; answers the
    // redo steps the container discarded, for the caller to delete after leaving the lock.
    UndoAction* RecordGeometry(const LRectF& oldRect, float oldRotation, const LRectF& newRect, float newRotation,
                               UndoActionGroup* container);
    // ApplyEditTool's plain transform and distortions, under the lock.
    bool ApplyTransformTool(TransformTool& tool, bool addUndo, UndoActionGroup* container, UndoAction*& discarded);
    // The tool's skew, perspective or distortion baked into the picture, which takes the transformed box.
    bool ApplyTransformation(TransformTool& tool, bool addUndo, UndoActionGroup* container, UndoAction*& discarded);
    // The picture drawn (mirrored, faded as a watermark, or its sketch, which is kept as the derived
    // image), rotated about the centre; relative: at the bounds' top-left corner.
    int DrawPicture(LTaskContext* task, DrawTarget* target, bool relative, const LRectF& bounds);
    // Traces the picture at the displayed size and keeps the paths.
    int TraceNow(LTaskContext* task);
    // The traced paths drawn, tracing first when there are none.
    int DrawTraced(LTaskContext* task, DrawTarget* target, bool relative, const LRectF& bounds, bool throughRaster,
                   bool markup);
};
